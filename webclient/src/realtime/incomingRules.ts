// The rules an incoming channel message passes before it counts: bursts, mentions, sounds.

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** "@name" at the start or after white space, ending at a word boundary, any case. */
function mentions(content: string, handle: string): boolean {
  if (handle === '@') return false;
  return new RegExp(`(^|\\s)${escapeRegExp(handle)}(?![\\w])`, 'i').test(content);
}

export const DEFAULT_MENTION_ALIAS = '@everyone';

export interface MentionCheck {
  user: boolean;
  alias: boolean;
}

export function findMentions(
  content: string,
  me: { username: string; userIds: readonly string[] },
  realm: { alias: string | null; scope: string },
): MentionCheck {
  const user = [me.username, ...me.userIds].some((name) => name !== '' && mentions(content, `@${name}`));
  const configured = realm.alias?.trim() || DEFAULT_MENTION_ALIAS;
  const alias = realm.scope === 'everyone' && mentions(content, configured.startsWith('@') ? configured : `@${configured}`);
  return { user, alias };
}

export const BURST_WINDOW_SECONDS = 10;
const KEEP_WINDOW_SECONDS = 30;

/**
 * Per channel and sender, the time of the sender's last counted message. A message within ten
 * seconds of it is a burst: it neither counts nor sounds, and does not move the kept time.
 */
export class BurstGuard {
  private kept = new Map<string, number>();

  isBurst(channelId: string, senderId: string, createdAt: number): boolean {
    const key = `${channelId}\u0000${senderId}`;
    const last = this.kept.get(key);
    const burst = last !== undefined && Math.abs(createdAt - last) <= BURST_WINDOW_SECONDS;
    if (!burst) this.kept.set(key, createdAt);
    for (const [other, at] of this.kept) {
      if (Math.abs(at - createdAt) > KEEP_WINDOW_SECONDS) this.kept.delete(other);
    }
    return burst;
  }

  clear(): void {
    this.kept.clear();
  }
}

export type MessageSound = 'message-everyone' | 'message-mention' | 'message-in-server' | 'message-in-channel';

export interface SoundSwitches {
  notificationsEnabled: boolean;
  streamerModeDisableSounds: boolean;
  soundMessageEveryone: boolean;
  soundMessageMention: boolean;
  soundMessageInServer: boolean;
  soundMessageInChannel: boolean;
}

/** The one sound a counted message plays, or null. */
export function messageSound(
  switches: SoundSwitches,
  message: { burst: boolean; theaterChannel: boolean; mention: MentionCheck; channelActive: boolean; windowAttended: boolean },
): MessageSound | null {
  if (!switches.notificationsEnabled || switches.streamerModeDisableSounds || message.burst || message.theaterChannel) return null;
  if (message.mention.alias && switches.soundMessageEveryone) return 'message-everyone';
  if (message.mention.user && switches.soundMessageMention) return 'message-mention';
  if (!message.channelActive && switches.soundMessageInServer) return 'message-in-server';
  if ((!message.windowAttended || !message.channelActive) && switches.soundMessageInChannel) return 'message-in-channel';
  return null;
}
