import type { ChannelPrefs } from '../../stores/channelStore';

export interface ChannelIndicatorInput {
  active: boolean;
  /** Unread and mention counts the realm's messages raised. */
  unreadCount?: number;
  mentionCount?: number;
  prefs?: ChannelPrefs;
  /** Unix seconds of the newest message by somebody else that the client holds for the channel. */
  newestOtherMessageAt?: number | null;
}

export interface ChannelIndicator {
  /** Drawn bold and marked `data-unread`. */
  unread: boolean;
  /** The mention badge's number; 0 shows no badge. */
  mentions: number;
  /** Drawn dimmed. */
  muted: boolean;
}

const count = (value: number | undefined) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.floor(value) : 0);

/**
 * How a channel shows in the list. The open channel is being read, so it shows nothing.
 * A channel is unread when messages were counted, or when a message by somebody else is newer
 * than the read mark. Muting hides the unread state but not mentions: a mention is meant for
 * the user even in a channel they muted.
 */
export function channelIndicator(input: ChannelIndicatorInput): ChannelIndicator {
  const muted = input.prefs?.muted === true;
  if (input.active) return { unread: false, mentions: 0, muted };
  const mentions = count(input.mentionCount);
  const readAt = input.prefs?.lastReadAt;
  const newerThanRead = typeof readAt === 'number' && typeof input.newestOtherMessageAt === 'number' && input.newestOtherMessageAt > readAt;
  const unread = !muted && (count(input.unreadCount) > 0 || mentions > 0 || newerThanRead);
  return { unread, mentions, muted };
}

/** What the badge shows; its label always carries the full number. */
export const badgeText = (mentions: number): string => (mentions > 99 ? '99+' : String(mentions));

interface HeldMessage {
  created_at?: unknown;
  user_id?: unknown;
  username?: unknown;
  status?: unknown;
}

/**
 * Unix seconds of the newest confirmed message by somebody other than `self` among `messages`,
 * or null. The user's own messages never make a channel unread.
 */
export function newestOtherMessageAt(messages: readonly HeldMessage[] | undefined, self: { id?: string; username?: string } | null): number | null {
  let newest: number | null = null;
  for (const message of messages ?? []) {
    if (message.status != null || typeof message.created_at !== 'number') continue;
    const own =
      self != null &&
      ((self.id !== undefined && message.user_id != null && String(message.user_id) === self.id) ||
        (self.username !== undefined && message.username === self.username));
    if (!own && (newest === null || message.created_at > newest)) newest = message.created_at;
  }
  return newest;
}
