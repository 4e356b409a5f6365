import type { RealmSnapshot } from '../../stores/serverStore';

type Counts = Record<string, number>;
type Lists = Record<string, Array<Record<string, unknown>>>;

const record = (value: unknown): Record<string, unknown> => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {});
const sameText = (a: unknown, b: unknown) => a != null && b != null && String(a) === String(b);

/**
 * A message of a realm that is not on screen, put into that realm's kept stores. It joins its
 * channel's list only when that list was loaded already: a list holding just the new message
 * would pass for the channel's whole history when the user comes back. A message already in the
 * list is not counted twice.
 */
export function snapshotWithMessage(snapshot: RealmSnapshot | undefined, message: Record<string, unknown>, counts: { unread: boolean; mentioned: boolean }): RealmSnapshot {
  const base = snapshot ?? {};
  if (message.channel_id == null) return base;
  const channelId = String(message.channel_id);
  const messages = record(base.messages);
  const lists = record(messages.messagesByChannel) as Lists;
  const list = lists[channelId];
  if (list?.some((kept) => sameText(kept.id, message.id))) return base;

  const channels = record(base.channels);
  const unread = record(channels.unread) as Counts;
  const mentions = record(channels.mentions) as Counts;
  const next: RealmSnapshot = {
    ...base,
    channels: {
      ...channels,
      unread: counts.unread ? { ...unread, [channelId]: (unread[channelId] ?? 0) + 1 } : unread,
      mentions: counts.mentioned ? { ...mentions, [channelId]: (mentions[channelId] ?? 0) + 1 } : mentions,
    },
  };
  if (list) next.messages = { ...messages, messagesByChannel: { ...lists, [channelId]: [...list, message] } };
  return next;
}
