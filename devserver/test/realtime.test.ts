import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Socket } from 'socket.io-client';
import {
  channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer,
} from './harness.js';

describe('realtime messaging between two members', () => {
  let server: TestServer;
  let alice: { token: string; user: any };
  let bob: { token: string; user: any };
  let aliceSocket: Socket;
  let bobSocket: Socket;
  let general: any;

  before(async () => {
    server = await startServer();
    alice = await registerLocalUser(server, 'alice');
    bob = await registerLocalUser(server, 'bob');
    general = await channelByName(server, alice.token, 'general');
    aliceSocket = await connectSocket(server.realmUrl, alice.token);
    const presence = nextEvent<any[]>(aliceSocket, 'presence:update', (list) => list.some((user) => user.id === bob.user.id));
    bobSocket = await connectSocket(server.realmUrl, bob.token);
    await presence;
    await emitWithAck(aliceSocket, 'channel:join', general.id);
    await emitWithAck(bobSocket, 'channel:join', general.id);
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('the handshake needs a valid realm token', async () => {
    await assert.rejects(connectSocket(server.realmUrl, null), /No token/);
    await assert.rejects(connectSocket(server.realmUrl, 'x.y.z'), /Invalid token/);
  });

  test('a sent message reaches the other member with the sender\'s client nonce, then edit, reaction and delete reach both', async () => {
    const nonce = `n_${Date.now().toString(36)}_abcdefgh`;
    const seen = [aliceSocket, bobSocket].map((socket) => nextEvent(socket, 'message:new', (message) => message.client_nonce === nonce));
    const sent = await emitWithAck(aliceSocket, 'message:send', {
      channelId: general.id, content: 'hello bob', attachments: [], threadId: null, replyToId: null, forwardFromId: null,
      nsfwTags: [], voice_expires_at: null, scheduled_at: null, client_nonce: nonce,
    });
    assert.equal(sent.ok, true);
    const [atAlice, atBob] = await Promise.all(seen);
    for (const message of [atAlice, atBob]) {
      assert.equal(message.id, sent.message.id);
      assert.equal(message.content, 'hello bob');
      assert.equal(message.user_id, alice.user.id);
      assert.equal(message.channel_id, general.id);
    }

    const edited = [aliceSocket, bobSocket].map((socket) => nextEvent(socket, 'message:edited', (update) => update.messageId === sent.message.id));
    assert.equal((await emitWithAck(aliceSocket, 'message:edit', { messageId: sent.message.id, content: 'hello bob!' })).ok, true);
    for (const update of await Promise.all(edited)) assert.equal(update.content, 'hello bob!');

    const reacted = [aliceSocket, bobSocket].map((socket) => nextEvent(socket, 'message:reaction:update', (update) => update.messageId === sent.message.id));
    assert.equal((await emitWithAck(bobSocket, 'message:react', { messageId: sent.message.id, emoji: '👍' })).ok, true);
    for (const update of await Promise.all(reacted)) assert.deepEqual(update.reactions, [{ emoji: '👍', users: [bob.user.id], count: 1 }]);

    const deleted = [aliceSocket, bobSocket].map((socket) => nextEvent(socket, 'message:deleted', (update) => update.messageId === sent.message.id));
    assert.equal((await emitWithAck(aliceSocket, 'message:delete', { messageId: sent.message.id })).ok, true);
    for (const update of await Promise.all(deleted)) assert.equal(update.channelId, general.id);
    const history = await request(server.realmUrl, 'GET', `/api/messages/${general.id}`, { token: bob.token });
    assert.ok(!history.body.some((message: any) => message.id === sent.message.id));
  });

  test('reacting twice with the same emoji takes the reaction back', async () => {
    const sent = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'toggle me' });
    await emitWithAck(bobSocket, 'message:react', { messageId: sent.message.id, emoji: '🎉' });
    // The first update may still be on its way to alice, so wait for the one that clears it.
    const cleared = nextEvent(aliceSocket, 'message:reaction:update', (update) => update.messageId === sent.message.id && update.reactions.length === 0);
    await emitWithAck(bobSocket, 'message:react', { messageId: sent.message.id, emoji: '🎉' });
    assert.deepEqual((await cleared).reactions, []);
  });

  test('members cannot edit or delete another member\'s message, and nobody is told otherwise', async () => {
    const sent = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'mine' });
    let leaked = false;
    const spy = () => (leaked = true);
    aliceSocket.on('message:edited', spy);
    aliceSocket.on('message:deleted', spy);
    assert.match((await emitWithAck(bobSocket, 'message:edit', { messageId: sent.message.id, content: 'yours now' })).error, /own messages/);
    assert.match((await emitWithAck(bobSocket, 'message:delete', { messageId: sent.message.id })).error, /MANAGE_MESSAGES/);
    assert.match((await emitWithAck(bobSocket, 'message:delete', { messageId: 999999 })).error, /not found/);
    await new Promise((resolve) => setTimeout(resolve, 200));
    aliceSocket.off('message:edited', spy);
    aliceSocket.off('message:deleted', spy);
    assert.equal(leaked, false);
    const history = await request(server.realmUrl, 'GET', `/api/messages/${general.id}`, { token: alice.token });
    assert.equal(history.body.find((message: any) => message.id === sent.message.id).content, 'mine');
  });

  const badPayloads: [string, string, unknown][] = [
    ['a missing channel id', 'message:send', { content: 'x' }],
    ['a text channel id', 'message:send', { channelId: 'general', content: 'x' }],
    ['an empty message', 'message:send', { channelId: 1, content: '   ' }],
    ['an overlong message', 'message:send', { channelId: 1, content: 'x'.repeat(4001) }],
    ['an attachment that is not an upload', 'message:send', { channelId: 1, content: 'x', attachments: [{ url: 'http://example.invalid/a.png' }] }],
    ['no payload', 'message:edit', undefined],
    ['a number payload', 'message:react', 42],
    ['an empty emoji', 'message:react', { messageId: 1, emoji: '' }],
  ];
  for (const [name, event, payload] of badPayloads) {
    test(`${event} with ${name} is refused and the socket stays connected`, async () => {
      const answer = await emitWithAck(bobSocket, event, payload);
      assert.equal(answer.ok, false);
      assert.equal(typeof answer.error, 'string');
      assert.ok(bobSocket.connected);
    });
  }

  test('a refusal without acknowledgement comes back as an error event', async () => {
    const error = nextEvent(bobSocket, 'error', (payload) => payload.event === 'message:send');
    bobSocket.emit('message:send', { channelId: 'nope' });
    assert.match((await error).error, /channelId/);
  });

  test('announcements refuse members without SEND_MESSAGES', async () => {
    const announcements = await channelByName(server, bob.token, 'announcements');
    const answer = await emitWithAck(bobSocket, 'message:send', { channelId: announcements.id, content: 'may I?' });
    assert.equal(answer.error, 'Missing permission: SEND_MESSAGES');
    const admin = await loginAdmin(server);
    const adminSocket = await connectSocket(server.realmUrl, admin.token);
    assert.equal((await emitWithAck(adminSocket, 'message:send', { channelId: announcements.id, content: 'news' })).ok, true);
  });

  test('a scheduled message is shown to its author at once and to everyone when its time comes', async () => {
    let early = false;
    const spy = (message: any) => message.content === 'later' && (early = true);
    bobSocket.on('message:new', spy);
    const scheduledAt = Math.floor(Date.now() / 1000) + 2;
    const announced = nextEvent(aliceSocket, 'message:scheduled', (message) => message.content === 'later');
    const sent = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'later', scheduled_at: scheduledAt });
    assert.equal(sent.ok, true, sent.error);
    assert.equal((await announced).scheduled_at, scheduledAt);
    const history = await request(server.realmUrl, 'GET', `/api/messages/${general.id}`, { token: bob.token });
    assert.ok(!history.body.some((message: any) => message.id === sent.message.id), 'not in history before its time');
    assert.match((await emitWithAck(bobSocket, 'message:react', { messageId: sent.message.id, emoji: '👀' })).error, /not found/);
    bobSocket.off('message:new', spy);
    assert.equal(early, false);

    const published = await nextEvent(bobSocket, 'message:new', (message) => message.id === sent.message.id, 6000);
    assert.deepEqual([published.content, published.created_at, published.scheduled_at], ['later', scheduledAt, null]);
    assert.match((await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'past', scheduled_at: 1000 })).error, /in the future/);
  });

  test('typing reaches the other member only', async () => {
    let echoed = false;
    const echo = () => (echoed = true);
    aliceSocket.on('typing:update', echo);
    const typing = nextEvent(bobSocket, 'typing:update', (update) => update.userId === alice.user.id);
    await emitWithAck(aliceSocket, 'typing:start', { channelId: general.id });
    assert.deepEqual(await typing, { channelId: general.id, userId: alice.user.id, username: alice.user.username, typing: true });
    const stopped = nextEvent(bobSocket, 'typing:update', (update) => update.userId === alice.user.id && !update.typing);
    await emitWithAck(aliceSocket, 'typing:stop', { channelId: general.id });
    await stopped;
    aliceSocket.off('typing:update', echo);
    assert.equal(echoed, false);
  });

  test('voice rooms are empty and presence drops a member who disconnects', async () => {
    assert.deepEqual(await emitWithAck(bobSocket, 'voice:rooms:get'), { rooms: [] });
    const carol = await registerLocalUser(server, 'carol');
    const carolSocket = await connectSocket(server.realmUrl, carol.token);
    const gone = nextEvent<any[]>(aliceSocket, 'presence:update', (list) => !list.some((user) => user.id === carol.user.id));
    carolSocket.close();
    await gone;
  });

  test('a hidden channel is invisible to members: not listed, no history, no events', async () => {
    const admin = await loginAdmin(server);
    const created = await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'staff' } });
    assert.equal(created.status, 201);
    const roles = (await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body as any[];
    const everyone = roles.find((role) => role.is_default === 1);
    const locked = await request(server.realmUrl, 'PUT', `/api/channels/${created.body.id}/permissions`, {
      token: admin.token, body: { overwrites: [{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 1 }] },
    });
    assert.equal(locked.status, 200);

    const listed = (await request(server.realmUrl, 'GET', '/api/channels', { token: bob.token })).body as any[];
    assert.ok(!listed.some((channel) => channel.id === created.body.id));
    assert.equal((await request(server.realmUrl, 'GET', `/api/messages/${created.body.id}`, { token: bob.token })).status, 404);
    assert.equal((await emitWithAck(bobSocket, 'message:send', { channelId: created.body.id, content: 'let me in' })).error, 'Channel not found');

    let leaked = false;
    const spy = (message: any) => message.channel_id === created.body.id && (leaked = true);
    bobSocket.on('message:new', spy);
    const adminSocket = await connectSocket(server.realmUrl, admin.token);
    const own = nextEvent(adminSocket, 'message:new', (message) => message.channel_id === created.body.id);
    await emitWithAck(adminSocket, 'message:send', { channelId: created.body.id, content: 'secret plans' });
    await own;
    await new Promise((resolve) => setTimeout(resolve, 200));
    bobSocket.off('message:new', spy);
    assert.equal(leaked, false);
  });
});

describe('message history pages', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let socket: Socket;
  /** Each member may send only so fast, so long histories are written by several. */
  let writers: Socket[];

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    socket = await connectSocket(server.realmUrl, admin.token);
    writers = [];
    for (let index = 0; index < 6; index++) writers.push(await connectSocket(server.realmUrl, (await registerLocalUser(server, 'writer')).token));
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  async function channelWith(count: number, content = (index: number) => `message ${index}`, senders = writers): Promise<number> {
    const channel = await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: `history-${count}` } });
    for (let index = 0; index < count; index++) {
      const answer = await emitWithAck(senders[index % senders.length], 'message:send', { channelId: channel.body.id, content: content(index) });
      assert.equal(answer.ok, true);
    }
    return channel.body.id;
  }

  test('99 messages come as a full page of 50 that reports more, then 49 that do not', async () => {
    const channelId = await channelWith(99);
    const first = await request(server.realmUrl, 'GET', `/api/messages/${channelId}?limit=50`, { token: admin.token });
    assert.equal(first.body.length, 50);
    assert.equal(first.headers.get('x-has-more'), 'true');
    assert.deepEqual([first.body[0].content, first.body[49].content], ['message 49', 'message 98'], 'oldest first within a page');

    const second = await request(server.realmUrl, 'GET', `/api/messages/${channelId}?limit=50&before=${first.body[0].id}`, { token: admin.token });
    assert.equal(second.body.length, 49);
    assert.equal(second.headers.get('x-has-more'), 'false');
    assert.deepEqual([second.body[0].content, second.body[48].content], ['message 0', 'message 48']);

    const third = await request(server.realmUrl, 'GET', `/api/messages/${channelId}?limit=50&before=${second.body[0].id}`, { token: admin.token });
    assert.deepEqual(third.body, []);
  });

  test('exactly 50 messages fill one page with nothing older', async () => {
    const channelId = await channelWith(50);
    const page = await request(server.realmUrl, 'GET', `/api/messages/${channelId}`, { token: admin.token });
    assert.equal(page.body.length, 50);
    assert.equal(page.headers.get('x-has-more'), 'false');
  });

  const badQueries = ['limit=0', 'limit=101', 'limit=abc', 'before=-1', 'before=1.5'];
  for (const query of badQueries) {
    test(`a page query with ${query} is a 400`, async () => {
      const general = await channelByName(server, admin.token, 'general');
      assert.equal((await request(server.realmUrl, 'GET', `/api/messages/${general.id}?${query}`, { token: admin.token })).status, 400);
    });
  }

  test('search matches text literally, filters by author and pages with nextBefore', async () => {
    const texts = ['100% sure', '100 percent', 'see https://example.invalid/page', 'plain', 'plain again'];
    const channelId = await channelWith(texts.length, (index) => texts[index], [socket]);
    const search = (query: string) => request(server.realmUrl, 'GET', `/api/messages/${channelId}/search?${query}`, { token: admin.token });

    const percent = await search(`q=${encodeURIComponent('100%')}`);
    assert.deepEqual(percent.body.results.map((message: any) => message.content), ['100% sure'], '% is not a wildcard');
    assert.deepEqual((await search('has=link')).body.results.map((message: any) => message.content), ['see https://example.invalid/page']);
    assert.equal((await search('from=somebody_else&q=plain')).body.results.length, 0);

    const first = await search('q=plain&limit=1&from=admin');
    assert.deepEqual([first.body.results[0].content, first.body.hasMore], ['plain again', true]);
    const next = await search(`q=plain&limit=1&before=${first.body.nextBefore}`);
    assert.deepEqual([next.body.results[0].content, next.body.hasMore, next.body.nextBefore], ['plain', false, null]);
  });
});
