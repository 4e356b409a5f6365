import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeSockets, type FakeSocket } from '../../realtime/testing/fakeSocket';
import { useAuthStore } from '../../stores/authStore';
import { useBotStore, type BotDmConversation } from '../../stores/botStore';
import { status, stubHttp } from '../../test/httpStub';
import { handleBotRealmEvent } from './botEvents';
import { loadBotDmConversations, openBotConversation, sendBotDmReply } from './botDms';

const REALM = 'http://realm.test';
const OTHER = 'http://other.test';
const conversation = (botId: string, unread: number, lastMessageAt: number): BotDmConversation => ({
  botId,
  botUserId: null,
  username: `bot${botId}`,
  displayName: `Bot ${botId}`,
  avatar: null,
  unread,
  lastMessageAt,
});
const dm = (botId: number, id: number, content = 'hello') => ({ id, botId, sender: 'bot', content, created_at: 500 + id, bot: { id: botId, username: `bot${botId}`, displayName: `Bot ${botId}` } });

describe('Bot DMs', () => {
  let http: ReturnType<typeof stubHttp>;
  beforeEach(() => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    http = stubHttp({
      [`GET ${REALM}/api/bots/dms`]: () => [conversation('1', 2, 100), conversation('2', 0, 300)],
      [`GET ${REALM}/api/bots/dms/1`]: () => ({ messages: [{ id: 10, botId: 1, sender: 'bot', content: 'earlier', created_at: 90 }] }),
      [`POST ${REALM}/api/bots/dms/1/read`]: () => ({ ok: true }),
      [`POST ${REALM}/api/bots/dms/2/read`]: () => ({ ok: true }),
    });
  });
  afterEach(() => http.stop());

  const state = () => useBotStore.getState();
  const entry = (botId: string) => state().conversations.find((item) => item.botId === botId);

  it('lists conversations latest first and opens one as read before its messages arrive', async () => {
    await loadBotDmConversations(REALM);
    expect(state().conversations.map((item) => item.botId)).toEqual(['2', '1']);
    state().setBotDmsOpen(true);
    const opening = openBotConversation('1');
    expect(entry('1')?.unread).toBe(0);
    await opening;
    expect(http.count(`POST ${REALM}/api/bots/dms/1/read`)).toBe(1);
    expect(state().messagesByBot['1'].map((message) => message.content)).toEqual(['earlier']);
  });

  it.each([
    { name: 'a bot whose messages were never loaded only gains unread', open: null, load: false, payload: dm(1, 11), unread: 3, messages: undefined, read: 0 },
    { name: 'a loaded conversation in the background gains the message and unread', open: null, load: true, payload: dm(1, 11), unread: 3, messages: ['earlier', 'hello'], read: 0 },
    { name: 'the open conversation gains the message and is marked read', open: '1', load: true, payload: dm(1, 11), unread: 0, messages: ['earlier', 'hello'], read: 1 },
    { name: 'a message already shown is not added twice', open: null, load: true, payload: { ...dm(1, 10), content: 'earlier' }, unread: 3, messages: ['earlier'], read: 0 },
  ])('$name', async ({ open, load, payload, unread, messages, read }) => {
    await loadBotDmConversations(REALM);
    state().setBotDmsOpen(true);
    if (load) await openBotConversation('1');
    // Opening counted as reading; the case starts from the realm's count again.
    useBotStore.setState({ conversations: state().conversations.map((item) => (item.botId === '1' ? { ...item, unread: 2 } : item)), activeBotDmId: open });
    const readsBefore = http.count(`POST ${REALM}/api/bots/dms/1/read`);
    handleBotRealmEvent(REALM, 'bot:dm', payload);
    expect(state().conversations[0].botId).toBe('1');
    expect(entry('1')?.unread).toBe(unread);
    expect(state().messagesByBot['1']?.map((message) => message.content)).toEqual(messages);
    await vi.waitFor(() => expect(http.count(`POST ${REALM}/api/bots/dms/1/read`) - readsBefore).toBe(read));
  });

  it('starts a conversation for a bot that never wrote before, and leaves another realm\'s messages alone', async () => {
    await loadBotDmConversations(REALM);
    handleBotRealmEvent(OTHER, 'bot:dm', dm(7, 1));
    expect(entry('7')).toBeUndefined();
    handleBotRealmEvent(REALM, 'bot:dm', dm(7, 1));
    expect(state().conversations[0]).toMatchObject({ botId: '7', displayName: 'Bot 7', unread: 1, lastMessageAt: 501 });
    handleBotRealmEvent(REALM, 'bot:dm', { botId: 7, content: 'no id' });
    expect(entry('7')?.unread).toBe(1);
  });

  it('keeps the conversation as it was when the realm does not answer', async () => {
    await loadBotDmConversations(REALM);
    http.stop();
    http = stubHttp({ [`GET ${REALM}/api/bots/dms`]: () => status(500, {}) });
    expect(await loadBotDmConversations(REALM)).toBe(false);
    expect(state().conversations).toHaveLength(2);
  });

  describe('replies', () => {
    let socket: FakeSocket;
    beforeEach(async () => {
      const { registry } = installFakeSockets();
      socket = registry.open(REALM, 'token').socket as FakeSocket;
      socket.serverSays('connect');
      await loadBotDmConversations(REALM);
      await openBotConversation('1');
    });

    it.each([
      { name: 'a taken reply joins the conversation as the user\'s', answer: { status: 'ok', id: 12 }, outcome: { ok: true }, added: true },
      { name: 'a refused reply is not shown and gives the realm\'s reason', answer: { status: 'error', error: 'This bot may not message you privately' }, outcome: { ok: false, error: 'This bot may not message you privately' }, added: false },
      { name: 'an answer without an id is a failure', answer: { status: 'ok' }, outcome: { ok: false, error: null }, added: false },
    ])('$name', async ({ answer, outcome, added }) => {
      socket.ackAnswers.set('bot:dm:reply', answer);
      expect(await sendBotDmReply(REALM, '1', 'hi bot')).toEqual(outcome);
      expect(socket.emitsOf('bot:dm:reply')).toEqual([{ botId: '1', content: 'hi bot' }]);
      const last = state().messagesByBot['1'].at(-1);
      expect(last?.sender === 'user' && last.content === 'hi bot').toBe(added);
    });
  });
});
