import { describe, expect, it } from 'vitest';
import { mergeLatestPage, oldestConfirmedId, prependOlderPage, receiveIntoList, withReacted, type ChatMessage } from './messageList';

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

describe('merging pages', () => {
  const ids = (list: ChatMessage[]) => list.map((m) => m.id);
  it.each([
    {
      name: 'the newest page replaces older history, which may have gaps now',
      list: [msg({ id: 1, created_at: 10 }), msg({ id: 2, created_at: 20 })],
      page: [msg({ id: 60, created_at: 600 }), msg({ id: 61, created_at: 610 })],
      ids: [60, 61],
    },
    {
      name: 'a message that arrived live while the page loaded stays after it, once',
      list: [msg({ id: 61, created_at: 610 }), msg({ id: 62, created_at: 620 })],
      page: [msg({ id: 60, created_at: 600 }), msg({ id: 61, created_at: 610 })],
      ids: [60, 61, 62],
    },
    {
      name: 'own unconfirmed messages stay at the end',
      list: [optimistic('n_a', { created_at: 5 }), optimistic('n_b', { status: 'failed', created_at: 6 })],
      page: [msg({ id: 60, created_at: 600 })],
      ids: [60, 'n_a', 'n_b'],
    },
    {
      name: 'history older than a page that reaches back into it stays',
      list: [msg({ id: 1, created_at: 10 }), msg({ id: 2, created_at: 20 }), msg({ id: 3, created_at: 30 })],
      page: [msg({ id: 2, created_at: 20 }), msg({ id: 3, created_at: 30 }), msg({ id: 4, created_at: 40 })],
      ids: [1, 2, 3, 4],
    },
    {
      name: 'a page sent newest first is put in time order',
      list: [],
      page: [msg({ id: 3, created_at: 30 }), msg({ id: 2, created_at: 20 }), msg({ id: 1, created_at: 20 })],
      ids: [1, 2, 3],
    },
  ])('newest page: $name', ({ list, page, ids: expected }) => {
    expect(ids(mergeLatestPage(list, page).list)).toEqual(expected);
  });

  it.each([
    {
      name: 'goes in front',
      list: [msg({ id: 51, created_at: 510 })],
      page: [msg({ id: 49, created_at: 490 }), msg({ id: 50, created_at: 500 })],
      ids: [49, 50, 51],
    },
    {
      name: 'leaves out messages already loaded',
      list: [msg({ id: 50, created_at: 500 }), msg({ id: 51, created_at: 510 })],
      page: [msg({ id: 49, created_at: 490 }), msg({ id: 50, created_at: 500 })],
      ids: [49, 50, 51],
    },
  ])('older page $name', ({ list, page, ids: expected }) => {
    expect(ids(prependOlderPage(list, page))).toEqual(expected);
  });

  it.each([
    [[optimistic('n_a'), msg({ id: 7 }), msg({ id: 8 })], 7],
    [[optimistic('n_a')], null],
    [[], null],
  ])('the request for older history names the oldest confirmed message (%#)', (list, expected) => {
    expect(oldestConfirmedId(list)).toBe(expected);
  });
});
