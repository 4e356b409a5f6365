// Pure operations on one channel's or thread's message list. The message store applies
// them; they are kept apart so the matching rules can be tested as tables.

export type MessageStatus = 'sending' | 'failed';
export type MessageKey = string | number;

export interface MessageAttachment {
  url: string;
  /** The name the file was uploaded with, when the realm tells it. */
  name?: string | null;
  mime?: string | null;
  size?: number | null;
  thumbnailUrl?: string | null;
}

export interface MessageReaction {
  emoji: string;
  users: MessageKey[];
  count: number;
  reacted?: boolean;
  [extra: string]: unknown;
}

/** A message as the realm sends it (snake case); `status` only on the client's own unconfirmed ones. */
export interface ChatMessage {
  id: MessageKey;
  channel_id: MessageKey;
  thread_id?: MessageKey | null;
  user_id?: MessageKey | null;
  username?: string;
  content: string;
  created_at: number;
  message_type?: string;
  attachments?: MessageAttachment[];
  reactions?: MessageReaction[];
  edited?: number;
  embeds_enabled?: unknown;
  client_nonce?: string | null;
  scheduled_at?: number | null;
  status?: MessageStatus;
  [extra: string]: unknown;
}

/** How close in time an echo without a nonce must be to the optimistic copy it replaces. */
export const ECHO_MATCH_WINDOW_SECONDS = 120;

const key = (id: unknown): string => String(id);

export const findById = (list: readonly ChatMessage[], id: MessageKey): number => list.findIndex((m) => key(m.id) === key(id));

export const findByNonce = (list: readonly ChatMessage[], nonce: string): number =>
  list.findIndex((m) => m.status !== undefined && m.client_nonce === nonce);

/**
 * The optimistic copy an incoming message confirms: the one with its nonce, whether still
 * sending or already marked failed; for an own message without a nonce, the oldest unconfirmed
 * copy with the same text and attachment count sent within two minutes of it.
 */
export function findOptimisticMatch(list: readonly ChatMessage[], incoming: ChatMessage, own: boolean): number {
  if (incoming.client_nonce) return findByNonce(list, incoming.client_nonce);
  if (!own) return -1;
  const attachments = incoming.attachments?.length ?? 0;
  return list.findIndex(
    (m) =>
      m.status !== undefined &&
      m.content === incoming.content &&
      (m.attachments?.length ?? 0) === attachments &&
      Math.abs(m.created_at - incoming.created_at) <= ECHO_MATCH_WINDOW_SECONDS,
  );
}

export type ReceiveOutcome = { kind: 'added' } | { kind: 'replaced'; nonce: string | null } | { kind: 'duplicate'; nonce: string | null };

/**
 * Puts an incoming message into a list: it takes the place of its optimistic copy, and a
 * message already in the list (a re-sent echo, a page fetched meanwhile) is never added twice.
 */
export function receiveIntoList(list: readonly ChatMessage[], incoming: ChatMessage, own: boolean): { list: ChatMessage[]; outcome: ReceiveOutcome } {
  const optimistic = findOptimisticMatch(list, incoming, own);
  const nonce = optimistic >= 0 ? (list[optimistic].client_nonce ?? null) : null;
  if (findById(list, incoming.id) >= 0) {
    return { list: optimistic >= 0 ? list.filter((_, i) => i !== optimistic) : [...list], outcome: { kind: 'duplicate', nonce } };
  }
  if (optimistic >= 0) {
    const next = [...list];
    next[optimistic] = incoming;
    return { list: next, outcome: { kind: 'replaced', nonce } };
  }
  return { list: [...list, incoming], outcome: { kind: 'added' } };
}

export function withReacted(reactions: readonly MessageReaction[], currentUserId: MessageKey | null): MessageReaction[] {
  return reactions.map((reaction) => ({
    ...reaction,
    reacted: currentUserId != null && reaction.users.some((user) => key(user) === key(currentUserId)),
  }));
}

/** The key of one list's paging state: a thread's when it shows a thread, else its channel's. */
export const listKeyOf = (channelId: MessageKey, threadId?: MessageKey | null): string =>
  threadId != null && threadId !== '' ? `thread:${key(threadId)}` : `channel:${key(channelId)}`;

const isConfirmed = (m: ChatMessage) => m.status === undefined;

/** Oldest first: by time, then by id (numeric ids compare as numbers). */
export function oldestFirst(messages: readonly ChatMessage[]): ChatMessage[] {
  const idOrder = (a: MessageKey, b: MessageKey) => {
    const [x, y] = [Number(a), Number(b)];
    if (Number.isFinite(x) && Number.isFinite(y)) return x - y;
    return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
  };
  return [...messages].sort((a, b) => a.created_at - b.created_at || idOrder(a.id, b.id));
}

/** The id a request for older history names: the oldest message the realm confirmed. */
export function oldestConfirmedId(list: readonly ChatMessage[]): MessageKey | null {
  return list.find(isConfirmed)?.id ?? null;
}

function withoutRepeats(messages: readonly ChatMessage[], known: Set<string>): ChatMessage[] {
  const fresh: ChatMessage[] = [];
  for (const message of messages) {
    if (known.has(key(message.id))) continue;
    known.add(key(message.id));
    fresh.push(message);
  }
  return fresh;
}

/**
 * The newest page of a list joins what was loaded before. When it reaches back into the
 * loaded messages, the older ones stay (`keptOlder`); when it does not, messages may be
 * missing between them, so the page replaces them. Messages that arrived live while it
 * loaded, and the user's own unconfirmed ones, stay after it.
 */
export function mergeLatestPage(list: readonly ChatMessage[], page: readonly ChatMessage[]): { list: ChatMessage[]; keptOlder: boolean } {
  const sorted = withoutRepeats(oldestFirst(page), new Set());
  const known = new Set(sorted.map((m) => key(m.id)));
  const oldestIndex = sorted.length > 0 ? findById(list, sorted[0].id) : -1;
  const older = oldestIndex >= 0 ? list.slice(0, oldestIndex).filter(isConfirmed) : [];
  const newest = sorted.length > 0 ? sorted[sorted.length - 1].created_at : -Infinity;
  const live = list.filter((m) => isConfirmed(m) && m.created_at >= newest);
  const unconfirmed = list.filter((m) => !isConfirmed(m));
  return { list: [...withoutRepeats(older, known), ...sorted, ...withoutRepeats(live, known), ...unconfirmed], keptOlder: oldestIndex >= 0 };
}

/** An older page goes in front; a message already loaded (by id) is not added twice. */
export function prependOlderPage(list: readonly ChatMessage[], page: readonly ChatMessage[]): ChatMessage[] {
  const known = new Set(list.map((m) => key(m.id)));
  return [...withoutRepeats(oldestFirst(page), known), ...list];
}
