import type { ChatMessage } from '../../stores/messageStore';

/** Messages of one author closer together than this share one header. */
export const GROUP_WINDOW_SECONDS = 5 * 60;

export type ListRow =
  | { kind: 'start'; key: string }
  | { kind: 'day'; key: string; at: number }
  | { kind: 'message'; key: string; message: ChatMessage; grouped: boolean };

/** The local calendar day of a time in Unix seconds. */
export function localDay(seconds: number): string {
  const date = new Date(seconds * 1000);
  return `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`;
}

// Webhooks post under their creator's user id with names of their own, so the name is part
// of who wrote a message.
const authorOf = (m: ChatMessage) => `${String(m.user_id ?? '')}\u0000${String(m.username ?? '')}\u0000${m.is_bot ? 1 : 0}`;

const isSystem = (m: ChatMessage) => m.message_type === 'system';
const hasHeaderOfItsOwn = (m: ChatMessage) => m.reply_to != null || m.forward_from_user != null || m.forward_from_channel != null;

/** Whether `message` continues the group of `previous` (same author, same day, a few minutes apart). */
export function continuesGroup(previous: ChatMessage | undefined, message: ChatMessage, dayOf: (seconds: number) => string = localDay): boolean {
  if (!previous || isSystem(previous) || isSystem(message) || hasHeaderOfItsOwn(message)) return false;
  if (authorOf(previous) !== authorOf(message)) return false;
  const gap = message.created_at - previous.created_at;
  return gap >= 0 && gap < GROUP_WINDOW_SECONDS && dayOf(previous.created_at) === dayOf(message.created_at);
}

/**
 * A message keeps its row key from optimistic copy to confirmed message (both carry the
 * client nonce), so the row is not drawn anew when the realm confirms it.
 */
export const rowKeyOf = (m: ChatMessage) => (m.client_nonce ? `n:${m.client_nonce}` : `m:${String(m.id)}`);

/**
 * The rows of a list: the start of the history when it is fully loaded, day separators,
 * messages. A day's separator marks where that day begins, so the oldest loaded day gets one
 * only once nothing older is left to load. The rows in front then stay messages while older
 * pages come in, and the row the reader looks at keeps its key, which keeps its place.
 */
export function buildRows(messages: readonly ChatMessage[], atStart: boolean, dayOf: (seconds: number) => string = localDay): ListRow[] {
  const rows: ListRow[] = atStart ? [{ kind: 'start', key: 'start' }] : [];
  let previous: ChatMessage | undefined;
  for (const message of messages) {
    const day = dayOf(message.created_at);
    if (previous ? dayOf(previous.created_at) !== day : atStart) rows.push({ kind: 'day', key: `day:${day}`, at: message.created_at });
    rows.push({ kind: 'message', key: rowKeyOf(message), message, grouped: continuesGroup(previous, message, dayOf) });
    previous = message;
  }
  return rows;
}
