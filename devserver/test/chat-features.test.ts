import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Socket } from 'socket.io-client';
import { flag, PermissionName } from '../src/realm/permissions.js';
import {
  channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer,
} from './harness.js';

function upload(server: TestServer, token: string, name: string, type: string, bytes: string) {
  const form = new FormData();
  form.append('file', new Blob([bytes], { type }), name);
  return request(server.realmUrl, 'POST', '/api/uploads/chat', { token, rawBody: form });
}

/** Nothing of `event` about `messageId` may reach `socket` while `action` runs and a little after. */
async function noEvent(socket: Socket, event: string, action: () => Promise<unknown>, match: (payload: any) => boolean = () => true): Promise<void> {
  let seen = false;
  const spy = (payload: unknown) => {
    if (match(payload)) seen = true;
  };
  socket.on(event, spy);
  await action();
  await new Promise((resolve) => setTimeout(resolve, 300));
  socket.off(event, spy);
  assert.equal(seen, false, `${event} was sent`);
}

describe('chat features of the realm', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let alice: { token: string; user: any };
  let bob: { token: string; user: any };
  let aliceSocket: Socket;
  let bobSocket: Socket;
  let general: any;
  let ideas: any;
  let everyoneRoleId: number;

  /** Replaces the forum's overwrites for the default role with one that denies `names`. */
  async function denyInForum(...names: PermissionName[]) {
    const deny = names.reduce((set, name) => set | flag(name), 0n).toString();
    const overwrites = names.length ? [{ target_type: 'role', target_id: everyoneRoleId, allow: 0, deny }] : [];
    const answer = await request(server.realmUrl, 'PUT', `/api/channels/${ideas.id}/permissions`, { token: admin.token, body: { overwrites } });
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
  }

  const post = (token: string, body: object) => request(server.realmUrl, 'POST', '/api/messages/forum', { token, body });
  const makeThread = (token: string, body: object) => request(server.realmUrl, 'POST', '/api/threads', { token, body });

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    alice = await registerLocalUser(server, 'alice');
    bob = await registerLocalUser(server, 'bob');
    general = await channelByName(server, alice.token, 'general');
    ideas = await channelByName(server, alice.token, 'ideas');
    const roles = (await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body as any[];
    everyoneRoleId = roles.find((role) => role.name === '@everyone').id;
    aliceSocket = await connectSocket(server.realmUrl, alice.token);
    bobSocket = await connectSocket(server.realmUrl, bob.token);
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('the seeded realm has a forum with a post to show', async () => {
    assert.equal(ideas.type, 'forum');
    const posts = await request(server.realmUrl, 'GET', `/api/threads/forum?channelId=${ideas.id}&archived=1`, { token: alice.token });
    assert.equal(posts.status, 200);
    assert.deepEqual(posts.body.map((thread: any) => [thread.name, thread.author_username]), [['What should we add?', 'admin']]);
  });

  describe('forum posts', () => {
    test('a post is an opening message made a thread by its author; viewers learn of it as forum:created', async () => {
      const cover = await upload(server, alice.token, 'cover.png', 'image/png', 'png bytes');
      const opened = await post(alice.token, { channelId: ideas.id, content: '  Dark mode please  ', attachments: [] });
      assert.equal(opened.status, 201);
      assert.equal(opened.body.content, 'Dark mode please');
      assert.equal(opened.body.thread_id, null);

      const announced = nextEvent(bobSocket, 'forum:created', (thread) => thread.parent_message_id === opened.body.id);
      const created = await makeThread(alice.token, { channelId: ideas.id, messageId: opened.body.id, name: 'Dark mode', coverImage: cover.body.url });
      assert.equal(created.status, 201);
      const seen = await announced;
      assert.deepEqual([seen.id, seen.name, seen.author_username, seen.cover_image], [created.body.id, 'Dark mode', alice.user.username, cover.body.url]);

      const answer = await emitWithAck(bobSocket, 'message:send', { channelId: ideas.id, threadId: created.body.id, content: 'yes' });
      assert.equal(answer.ok, true, answer.error);
    });

    test('nobody makes a post of someone else\'s opening message', async () => {
      const opened = await post(alice.token, { channelId: ideas.id, content: 'mine' });
      const taken = await makeThread(bob.token, { channelId: ideas.id, messageId: opened.body.id, name: 'Stolen' });
      assert.equal(taken.status, 403);
      const posts = await request(server.realmUrl, 'GET', `/api/threads/forum?channelId=${ideas.id}&archived=1`, { token: alice.token });
      assert.ok(!posts.body.some((thread: any) => thread.name === 'Stolen'));
    });

    const refusals: [string, () => Promise<{ token: string; body: object }>, number, RegExp][] = [
      ['a channel that is not a forum', async () => ({ token: alice.token, body: { channelId: general.id, content: 'hi' } }), 400, /forum/],
      ['neither text nor attachment', async () => ({ token: alice.token, body: { channelId: ideas.id, content: '   ' } }), 400, /text or an attachment/],
      ['another member\'s upload', async () => {
        const theirs = await upload(server, bob.token, 'b.txt', 'text/plain', 'bob');
        return { token: alice.token, body: { channelId: ideas.id, content: 'x', attachments: [{ url: theirs.body.url }] } };
      }, 403, /not an upload of yours/],
      ['a channel id that is no number', async () => ({ token: alice.token, body: { channelId: 'ideas', content: 'x' } }), 400, /channelId/],
      ['no token', async () => ({ token: '', body: { channelId: ideas.id, content: 'x' } }), 401, /no token/],
    ];
    for (const [name, make, status, error] of refusals) {
      test(`a post with ${name} is refused with ${status}`, async () => {
        const { token, body } = await make();
        const answer = await post(token, body);
        assert.equal(answer.status, status);
        assert.match(answer.body.error, error);
      });
    }

    test('a cover that is not an image of the author\'s is refused and makes no post', async () => {
      const opened = await post(alice.token, { channelId: ideas.id, content: 'with a bad cover' });
      const text = await upload(server, alice.token, 'notes.txt', 'text/plain', 'words');
      const answer = await makeThread(alice.token, { channelId: ideas.id, messageId: opened.body.id, name: 'Bad cover', coverImage: text.body.url });
      assert.equal(answer.status, 400);
      const posts = await request(server.realmUrl, 'GET', `/api/threads/forum?channelId=${ideas.id}&archived=1`, { token: alice.token });
      assert.ok(!posts.body.some((thread: any) => thread.name === 'Bad cover'));
    });

    test('posting needs CREATE_POST_IN_FORUMS and answering a post SEND_MESSAGES_IN_POSTS, not the thread right', async () => {
      const opened = await post(alice.token, { channelId: ideas.id, content: 'rights' });
      const thread = (await makeThread(alice.token, { channelId: ideas.id, messageId: opened.body.id, name: 'Rights' })).body;
      const answer = () => emitWithAck(bobSocket, 'message:send', { channelId: ideas.id, threadId: thread.id, content: 'reply' });
      try {
        await denyInForum('CREATE_POST_IN_FORUMS');
        const refused = await post(bob.token, { channelId: ideas.id, content: 'no right' });
        assert.equal(refused.status, 403);
        assert.equal(refused.body.error, 'Missing permission: CREATE_POST_IN_FORUMS');

        await denyInForum('SEND_MESSAGES_IN_POSTS');
        assert.equal((await answer()).error, 'Missing permission: SEND_MESSAGES_IN_POSTS');

        await denyInForum('SEND_MESSAGES_IN_THREADS');
        assert.equal((await answer()).ok, true);
      } finally {
        await denyInForum();
      }
    });
  });

  test('an attachment carries the name it was uploaded with, whatever the client claims', async () => {
    const file = await upload(server, alice.token, 'holiday photo.png', 'image/png', 'png');
    const sent = await emitWithAck(aliceSocket, 'message:send', {
      channelId: general.id, content: '', attachments: [{ url: file.body.url, name: 'other.exe', mime: 'application/x-msdownload', size: 1 }],
    });
    assert.equal(sent.ok, true, sent.error);
    assert.deepEqual(sent.message.attachments, [{ url: file.body.url, mime: 'image/png', size: 3, thumbnailUrl: null, name: 'holiday photo.png' }]);
  });

  describe('forwarding', () => {
    test('a forward names where the message came from and may pass on its files', async () => {
      const random = await channelByName(server, bob.token, 'random');
      const photo = await upload(server, alice.token, 'sunset.png', 'image/png', 'png');
      const original = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'look', attachments: [{ url: photo.body.url }] });
      const forwarded = await emitWithAck(bobSocket, 'message:send', {
        channelId: random.id, content: 'look', attachments: [{ url: photo.body.url }], forwardFromId: original.message.id,
      });
      assert.equal(forwarded.ok, true, forwarded.error);
      const { forward_from_user, forward_from_channel, forward_from_at, attachments, user_id } = forwarded.message;
      assert.deepEqual(
        { forward_from_user, forward_from_channel, forward_from_at, files: attachments.map((file: any) => file.name), user_id },
        { forward_from_user: alice.user.username, forward_from_channel: 'general', forward_from_at: original.message.created_at, files: ['sunset.png'], user_id: bob.user.id },
      );
      const plain = await emitWithAck(bobSocket, 'message:send', { channelId: random.id, content: 'no forward' });
      assert.equal(plain.message.forward_from_user, null);
    });

    test('only a message the sender can read is forwarded, and only its own files ride along', async () => {
      const hidden = await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'staff-only' } });
      const overwrites = [{ target_type: 'role', target_id: everyoneRoleId, allow: 0, deny: flag('VIEW_CHANNELS').toString() }];
      assert.equal((await request(server.realmUrl, 'PUT', `/api/channels/${hidden.body.id}/permissions`, { token: admin.token, body: { overwrites } })).status, 200);
      const adminSocket = await connectSocket(server.realmUrl, admin.token);
      const secret = await emitWithAck(adminSocket, 'message:send', { channelId: hidden.body.id, content: 'secret plans' });
      assert.equal(secret.ok, true, secret.error);

      const leak = await emitWithAck(bobSocket, 'message:send', { channelId: general.id, content: 'secret plans', forwardFromId: secret.message.id });
      assert.equal(leak.error, 'Message not found');

      const original = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'text only' });
      const elsewhere = await upload(server, alice.token, 'private.png', 'image/png', 'png');
      const smuggled = await emitWithAck(bobSocket, 'message:send', {
        channelId: general.id, content: 'x', attachments: [{ url: elsewhere.body.url }], forwardFromId: original.message.id,
      });
      assert.equal(smuggled.error, 'Attachment is not an upload of yours');
    });
  });

  test('an expired voice message is deleted, announced, never listed again, and its recording is gone', async () => {
    const recording = await upload(server, alice.token, 'voice-message.webm', 'audio/webm', 'opus frames');
    const expiresAt = Date.now() + 1500;
    const sent = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: '', attachments: [{ url: recording.body.url }], voice_expires_at: expiresAt });
    assert.equal(sent.ok, true, sent.error);
    const kept = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'not a voice message' });
    assert.equal((await request(server.realmUrl, 'GET', recording.body.url)).status, 200);

    const deleted = await nextEvent(bobSocket, 'message:deleted', (update) => update.messageId === sent.message.id, 6000);
    assert.ok(Date.now() >= expiresAt, 'not before its time');
    assert.deepEqual(deleted, { messageId: sent.message.id, channelId: general.id, threadId: null });
    const history = (await request(server.realmUrl, 'GET', `/api/messages/${general.id}`, { token: bob.token })).body as any[];
    assert.ok(!history.some((message) => message.id === sent.message.id));
    assert.ok(history.some((message) => message.id === kept.message.id));
    assert.equal((await request(server.realmUrl, 'GET', recording.body.url)).status, 404);
  });

  test('typing goes to other members, never to the typist\'s own other windows, and stops at its rate limit', async () => {
    const secondWindow = await connectSocket(server.realmUrl, alice.token);
    const atBob = nextEvent(bobSocket, 'typing:update', (update) => update.userId === alice.user.id && update.typing);
    await noEvent(secondWindow, 'typing:update', () => emitWithAck(aliceSocket, 'typing:start', { channelId: general.id }));
    assert.deepEqual(await atBob, { channelId: general.id, userId: alice.user.id, username: alice.user.username, typing: true });

    const answers = [];
    for (let index = 0; index < 15; index++) answers.push(await emitWithAck(bobSocket, 'typing:stop', { channelId: general.id }));
    assert.ok(answers.some((answer) => answer.ok === false && /too fast/.test(answer.error)), 'a typing flood is cut off');
  });

  test('a moderator deletes and pins another member\'s message; the author sees the delete live', async () => {
    const roles = (await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body as any[];
    const moderator = await registerLocalUser(server, 'mod');
    const moderatorRole = roles.find((role) => role.name === 'Moderator').id;
    assert.equal((await request(server.realmUrl, 'PUT', `/api/admin/users/${moderator.user.id}/roles`, { token: admin.token, body: { roleIds: [moderatorRole] } })).status, 200);
    const modSocket = await connectSocket(server.realmUrl, moderator.token);

    const sent = await emitWithAck(aliceSocket, 'message:send', { channelId: general.id, content: 'moderate me' });
    const pinned = await request(server.realmUrl, 'POST', `/api/channels/${general.id}/pins`, { token: moderator.token, body: { messageId: sent.message.id } });
    assert.equal(pinned.status, 201);
    const deleted = nextEvent(aliceSocket, 'message:deleted', (update) => update.messageId === sent.message.id);
    assert.equal((await emitWithAck(modSocket, 'message:delete', { messageId: sent.message.id })).ok, true);
    await deleted;
    const pins = (await request(server.realmUrl, 'GET', `/api/channels/${general.id}/pins`, { token: alice.token })).body as any[];
    assert.ok(!pins.some((pin) => pin.message_id === sent.message.id), 'a deleted message leaves the pins');
  });
});
