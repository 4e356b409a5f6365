import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Socket } from 'socket.io-client';
import {
  channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer,
} from './harness.js';

const TOO_FAST = 'You are doing that too fast. Wait a moment and try again.';

/** Resolves with the promise's value, or rejects naming `what` when it takes longer than `ms`. */
function within<T>(ms: number, what: string, promise: Promise<T>): Promise<T> {
  let timer: NodeJS.Timeout;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise<never>((_resolve, reject) => (timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms))),
  ]);
}

/** Every event of that name the socket receives until stopped. */
function collect(socket: Socket, event: string): { items: any[]; stop: () => void } {
  const items: any[] = [];
  const listener = (payload: any) => items.push(payload);
  socket.on(event, listener);
  return { items, stop: () => socket.off(event, listener) };
}

describe('abuse limits on the realm socket', () => {
  let server: TestServer;
  let owner: { token: string; user: any };
  let general: any;

  const member = async (prefix: string) => {
    const user = await registerLocalUser(server, prefix);
    const socket = await connectSocket(server.realmUrl, user.token);
    await emitWithAck(socket, 'channel:join', general.id);
    return { ...user, socket };
  };

  before(async () => {
    server = await startServer();
    owner = await loginAdmin(server);
    general = await channelByName(server, owner.token, 'general');
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('a flood of sends is cut off with error acknowledgements while another member is served', async () => {
    const flooder = await member('flooder');
    const other = await member('other');
    const channel = (await request(server.realmUrl, 'POST', '/api/channels', { token: owner.token, body: { name: 'flooded' } })).body;

    const flood = Array.from({ length: 400 }, (_, index) =>
      flooder.socket.timeout(20_000).emitWithAck('message:send', { channelId: channel.id, content: `flood ${index}` }),
    );
    const typing = Array.from({ length: 60 }, () => flooder.socket.timeout(20_000).emitWithAck('typing:start', { channelId: channel.id }));
    // The other member's requests go out while the flood is being answered.
    const [listed, sent] = await within(10_000, "the other member's requests", Promise.all([
      request(server.realmUrl, 'GET', '/api/channels', { token: other.token }),
      emitWithAck(other.socket, 'message:send', { channelId: channel.id, content: 'still here' }),
    ]));
    assert.equal(listed.status, 200);
    assert.equal(sent.ok, true);

    const answers = await Promise.all(flood);
    const accepted = answers.filter((answer) => answer.ok);
    const refused = answers.filter((answer) => !answer.ok);
    assert.ok(accepted.length > 0, 'the first sends go through');
    assert.ok(refused.length > 0, 'the excess is refused');
    for (const answer of refused) assert.deepEqual(answer, { ok: false, error: TOO_FAST });
    const typingAnswers = await Promise.all(typing);
    assert.ok(typingAnswers.some((answer) => answer.error === TOO_FAST), 'typing has a limit of its own');

    const history = (await request(server.realmUrl, 'GET', `/api/messages/${channel.id}?limit=100`, { token: owner.token })).body as any[];
    assert.equal(history.filter((message) => message.user_id === flooder.user.id).length, accepted.length, 'only acknowledged sends were stored');
    assert.ok(flooder.socket.connected);
  });

  test('a refusal for sending too fast without acknowledgement comes back as an error event', async () => {
    const flooder = await member('noack');
    const errors = collect(flooder.socket, 'error');
    for (let index = 0; index < 200; index++) flooder.socket.emit('typing:start', { channelId: general.id });
    await emitWithAck(flooder.socket, 'voice:ping', {});
    errors.stop();
    assert.ok(errors.items.some((item) => item.event === 'typing:start' && item.error === TOO_FAST));
  });

  test('a send retried with the same client nonce is stored and shown once, and the sender gets the first message back', async () => {
    const sender = await member('retrier');
    const watcher = await member('watcher');
    const nonce = `retry-${Date.now()}`;
    const seenByWatcher = collect(watcher.socket, 'message:new');
    const first = await emitWithAck(sender.socket, 'message:send', { channelId: general.id, content: 'once', client_nonce: nonce });
    const echo = nextEvent(sender.socket, 'message:new', (message) => message.client_nonce === nonce);
    const retry = await emitWithAck(sender.socket, 'message:send', { channelId: general.id, content: 'once', client_nonce: nonce });
    assert.equal(first.ok, true);
    assert.equal(retry.ok, true);
    assert.equal(retry.message.id, first.message.id);
    assert.equal((await echo).id, first.message.id, 'the retry echoes to the sender');

    // A later message marks the point by which a second copy would have arrived.
    const marker = await emitWithAck(sender.socket, 'message:send', { channelId: general.id, content: 'marker' });
    await nextEvent(watcher.socket, 'message:new', (message) => message.id === marker.message.id).catch(() => undefined);
    seenByWatcher.stop();
    assert.equal(seenByWatcher.items.filter((message) => message.client_nonce === nonce).length, 1);
    const history = (await request(server.realmUrl, 'GET', `/api/messages/${general.id}?limit=100`, { token: owner.token })).body as any[];
    assert.equal(history.filter((message) => message.client_nonce === nonce).length, 1);

    const otherUser = await member('samenonce');
    const theirs = await emitWithAck(otherUser.socket, 'message:send', { channelId: general.id, content: 'mine', client_nonce: nonce });
    assert.notEqual(theirs.message.id, first.message.id, 'nonces are kept per user');
  });

  test('a message carries at most 20 different reactions, and others may still join existing ones', async () => {
    const author = await member('reacted');
    const reactor = await member('reactor');
    const sent = await emitWithAck(author.socket, 'message:send', { channelId: general.id, content: 'react to me' });
    const emoji = Array.from({ length: 21 }, (_, index) => `e${index}`);
    const answers = [];
    for (const name of emoji) answers.push(await emitWithAck(reactor.socket, 'message:react', { messageId: sent.message.id, emoji: name }));
    assert.ok(answers.slice(0, 20).every((answer) => answer.ok));
    assert.deepEqual(answers[20], { ok: false, error: 'A message can carry at most 20 different reactions' });
    assert.equal((await emitWithAck(author.socket, 'message:react', { messageId: sent.message.id, emoji: 'e0' })).ok, true);
    const stored = (await request(server.realmUrl, 'GET', `/api/messages/${general.id}?limit=100`, { token: owner.token })).body.find((message: any) => message.id === sent.message.id);
    assert.equal(stored.reactions.length, 20);
    assert.deepEqual(stored.reactions.find((reaction: any) => reaction.emoji === 'e0').users.sort(), [author.user.id, reactor.user.id].sort());
  });

  test('slow mode still counts a post its author deleted', async () => {
    const channel = (await request(server.realmUrl, 'POST', '/api/channels', { token: owner.token, body: { name: 'slow' } })).body;
    assert.equal((await request(server.realmUrl, 'PATCH', `/api/channels/${channel.id}`, { token: owner.token, body: { slowmode: 600 } })).status, 200);
    const poster = await member('slowpoke');
    const sent = await emitWithAck(poster.socket, 'message:send', { channelId: channel.id, content: 'first' });
    assert.equal(sent.ok, true);
    assert.equal((await emitWithAck(poster.socket, 'message:delete', { messageId: sent.message.id })).ok, true);
    const again = await emitWithAck(poster.socket, 'message:send', { channelId: channel.id, content: 'second' });
    assert.equal(again.ok, false);
    assert.match(again.error, /^Slow mode is on/);
  });

  test('slow mode holds for forum posts as for messages', async () => {
    const forum = (await request(server.realmUrl, 'POST', '/api/channels', { token: owner.token, body: { name: 'slow-forum', type: 'forum' } })).body;
    assert.equal((await request(server.realmUrl, 'PATCH', `/api/channels/${forum.id}`, { token: owner.token, body: { slowmode: 600 } })).status, 200);
    const poster = await member('slowposter');
    const post = (content: string) => request(server.realmUrl, 'POST', '/api/messages/forum', { token: poster.token, body: { channelId: forum.id, content } });
    assert.equal((await post('first post')).status, 201);
    const again = await post('second post');
    assert.equal(again.status, 429, JSON.stringify(again.body));
    assert.match(again.body.error, /^Slow mode is on/);
    assert.equal((await post('third post')).status, 429);
  });

  describe('deleting a thread', () => {
    const createThread = async (token: string, name: string) => {
      const answer = await request(server.realmUrl, 'POST', '/api/threads', { token, body: { channelId: general.id, name } });
      assert.equal(answer.status, 201);
      return answer.body;
    };
    const reply = async (socket: Socket, threadId: number, content: string) => {
      const answer = await emitWithAck(socket, 'message:send', { channelId: general.id, threadId, content });
      assert.equal(answer.ok, true);
      return answer.message;
    };

    test('its starter cannot delete it once others replied; nothing is removed', async () => {
      const starter = await member('starter');
      const replier = await member('replier');
      const thread = await createThread(starter.token, 'busy');
      const theirs = await reply(replier.socket, thread.id, 'my words');
      const refused = await request(server.realmUrl, 'DELETE', `/api/threads/${thread.id}`, { token: starter.token });
      assert.equal(refused.status, 403);
      const left = (await request(server.realmUrl, 'GET', `/api/threads/${thread.id}/messages`, { token: owner.token })).body as any[];
      assert.deepEqual(left.map((message) => message.id), [theirs.id]);
    });

    test('its starter may delete it when the replies are all theirs, and a moderator may delete any; viewers are told of every removed reply', async () => {
      const starter = await member('soloist');
      const replier = await member('bystander');
      const own = await createThread(starter.token, 'solo');
      const mine = await reply(starter.socket, own.id, 'talking to myself');
      const toldOwn = nextEvent(replier.socket, 'message:deleted', (event) => event.messageId === mine.id);
      assert.equal((await request(server.realmUrl, 'DELETE', `/api/threads/${own.id}`, { token: starter.token })).status, 200);
      assert.deepEqual(await toldOwn, { messageId: mine.id, channelId: general.id, threadId: own.id });

      const busy = await createThread(starter.token, 'moderated');
      const theirs = await reply(replier.socket, busy.id, 'hello');
      const told = nextEvent(starter.socket, 'message:deleted', (event) => event.messageId === theirs.id);
      assert.equal((await request(server.realmUrl, 'DELETE', `/api/threads/${busy.id}`, { token: owner.token })).status, 200);
      assert.equal((await told).threadId, busy.id);
      assert.equal((await request(server.realmUrl, 'GET', `/api/threads/${busy.id}/messages`, { token: owner.token })).status, 404);
    });
  });
});
