import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../../stores/messageStore';
import { buildRows, continuesGroup, GROUP_WINDOW_SECONDS } from './grouping';

// Local times, so the day boundary is the test machine's own midnight.
const at = (day: number, hour: number, minute = 0, second = 0) => new Date(2026, 0, day, hour, minute, second).getTime() / 1000;
const message = (fields: Partial<ChatMessage>): ChatMessage => ({ id: 1, channel_id: 5, user_id: 7, username: 'wren', content: 'x', created_at: at(5, 12), ...fields });

describe('continuesGroup', () => {
  const previous = message({ id: 1 });
  it.each([
    { name: 'same author a minute later', next: { created_at: at(5, 12, 1) }, grouped: true },
    { name: 'same author just inside the window', next: { created_at: previous.created_at + GROUP_WINDOW_SECONDS - 1 }, grouped: true },
    { name: 'same author at the end of the window', next: { created_at: previous.created_at + GROUP_WINDOW_SECONDS }, grouped: false },
    { name: 'another author', next: { user_id: 8, created_at: at(5, 12, 1) }, grouped: false },
    { name: 'a webhook posting under the same user with its own name', next: { username: 'Deploy bot', created_at: at(5, 12, 1) }, grouped: false },
    { name: 'a reply shows whom it answers', next: { reply_to: 1, created_at: at(5, 12, 1) }, grouped: false },
    { name: 'a forward shows where it comes from', next: { forward_from_user: 'kim', created_at: at(5, 12, 1) }, grouped: false },
    { name: 'a system message', next: { message_type: 'system', created_at: at(5, 12, 1) }, grouped: false },
    { name: 'an earlier time (clock skew)', next: { created_at: at(5, 11, 59) }, grouped: false },
  ])('$name', ({ next, grouped }) => {
    expect(continuesGroup(previous, message({ id: 2, ...next }))).toBe(grouped);
  });

  it('a new day starts a new group even a minute later', () => {
    expect(continuesGroup(message({ created_at: at(5, 23, 59, 30) }), message({ id: 2, created_at: at(6, 0, 0, 30) }))).toBe(false);
  });

  it('a message after a system message starts a group', () => {
    expect(continuesGroup(message({ message_type: 'system' }), message({ id: 2, created_at: at(5, 12, 1) }))).toBe(false);
  });
});

describe('buildRows', () => {
  it('puts a day separator before each day and the start row first once the history is complete', () => {
    const rows = buildRows(
      [message({ id: 1, created_at: at(5, 10) }), message({ id: 2, created_at: at(5, 10, 1) }), message({ id: 3, created_at: at(6, 9) })],
      true,
    );
    expect(rows.map((row) => (row.kind === 'message' ? `${row.message.id}${row.grouped ? '+' : ''}` : row.kind))).toEqual(['start', 'day', '1', '2+', 'day', '3']);
  });

  it('gives the oldest loaded day no separator while older messages may still come', () => {
    const rows = buildRows([message({ id: 1, created_at: at(5, 10) }), message({ id: 3, created_at: at(6, 9) })], false);
    expect(rows.map((row) => row.kind)).toEqual(['message', 'day', 'message']);
  });

  it('keeps a row key from the optimistic copy to the confirmed message', () => {
    const sending = buildRows([message({ id: 'n_a', client_nonce: 'n_a', status: 'sending' })], false);
    const confirmed = buildRows([message({ id: 42, client_nonce: 'n_a' })], false);
    expect(confirmed.map((row) => row.key)).toEqual(sending.map((row) => row.key));
  });
});
