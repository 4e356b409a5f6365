import { describe, expect, it } from 'vitest';
import { receiveIntoList, withReacted, type ChatMessage } from './messageList';

const msg = (fields: Partial<ChatMessage>): ChatMessage => ({ id: 1, channel_id: 5, content: 'hi', created_at: 1_000, ...fields });
const optimistic = (nonce: string, fields: Partial<ChatMessage> = {}) =>
  msg({ id: nonce, client_nonce: nonce, status: 'sending', user_id: 'me', ...fields });

describe('receiveIntoList', () => {
  const cases: Array<{ name: string; list: ChatMessage[]; incoming: ChatMessage; own: boolean; ids: unknown[]; kind: string; nonce?: string | null }> = [
    {
      name: 'echo with the nonce replaces its sending copy in place',
      list: [msg({ id: 9 }), optimistic('n_a'), msg({ id: 'other' })],
      incoming: msg({ id: 10, client_nonce: 'n_a' }),
      own: true,
      ids: [9, 10, 'other'],
      kind: 'replaced',
      nonce: 'n_a',
    },
    {
      name: 'late echo replaces a copy already marked failed',
      list: [optimistic('n_a', { status: 'failed' })],
      incoming: msg({ id: 10, client_nonce: 'n_a' }),
      own: true,
      ids: [10],
      kind: 'replaced',
      nonce: 'n_a',
    },
    {
      name: 'a second echo of a retried send is not added twice',
      list: [msg({ id: 10, client_nonce: 'n_a' })],
      incoming: msg({ id: 10, client_nonce: 'n_a' }),
      own: true,
      ids: [10],
      kind: 'duplicate',
      nonce: null,
    },
    {
      name: 'echo of a message a page fetch already brought drops the optimistic copy',
      list: [msg({ id: 10, client_nonce: 'n_a' }), optimistic('n_a', { status: 'failed' })],
      incoming: msg({ id: 10, client_nonce: 'n_a' }),
      own: true,
      ids: [10],
      kind: 'duplicate',
      nonce: 'n_a',
    },
    {
      name: 'own echo without nonce matches equal text within two minutes',
      list: [optimistic('n_a', { created_at: 1_000 })],
      incoming: msg({ id: 10, created_at: 1_120 }),
      own: true,
      ids: [10],
      kind: 'replaced',
      nonce: 'n_a',
    },
    {
      name: 'own echo without nonce past two minutes is a new message',
      list: [optimistic('n_a', { created_at: 1_000 })],
      incoming: msg({ id: 10, created_at: 1_121 }),
      own: true,
      ids: ['n_a', 10],
      kind: 'added',
    },
    {
      name: 'own echo without nonce and another attachment count is a new message',
      list: [optimistic('n_a', { attachments: [{ url: '/a' }] })],
      incoming: msg({ id: 10, attachments: [] }),
      own: true,
      ids: ['n_a', 10],
      kind: 'added',
    },
    {
      name: 'someone else with the same text does not confirm my copy',
      list: [optimistic('n_a')],
      incoming: msg({ id: 10, user_id: 'them' }),
      own: false,
      ids: ['n_a', 10],
      kind: 'added',
    },
    {
      name: 'a confirmed message is never taken for an optimistic copy',
      list: [msg({ id: 3, client_nonce: 'n_a' })],
      incoming: msg({ id: 10, client_nonce: 'n_a' }),
      own: true,
      ids: [3, 10],
      kind: 'added',
    },
  ];

  it.each(cases)('$name', ({ list, incoming, own, ids, kind, nonce }) => {
    const before = JSON.stringify(list);
    const result = receiveIntoList(list, incoming, own);
    expect(result.list.map((m) => m.id)).toEqual(ids);
    expect(result.outcome.kind).toBe(kind);
    if (nonce !== undefined) expect('nonce' in result.outcome ? result.outcome.nonce : undefined).toBe(nonce);
    expect(JSON.stringify(list)).toBe(before);
  });
});

describe('withReacted', () => {
  it.each([
    ['u1', [true, false]],
    [1, [true, false]],
    [null, [false, false]],
  ])('marks the reactions of user %j', (user, reacted) => {
    const reactions = withReacted(
      [
        { emoji: '👍', users: [1, 2], count: 2 },
        { emoji: '🎉', users: [2], count: 1 },
      ].map((r) => (user === 'u1' ? { ...r, users: r.users.map((u) => (u === 1 ? 'u1' : u)) } : r)),
      user,
    );
    expect(reactions.map((r) => r.reacted)).toEqual(reacted);
  });
});
