import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, startServer, type TestServer } from './harness.js';
import { giveRole, joinVoice, newVoiceChannel, record, RIGHT, settle, voiceMember } from './voice-fixture.js';

// The server is a child process and inherits this: a grace period short enough to watch run out.
const GRACE_MS = 1500;

describe('voice after a dropped socket', () => {
  let server: TestServer;
  let admin: { token: string; user: any };

  before(async () => {
    process.env.WRENHOLD_VOICE_GRACE_MS = String(GRACE_MS);
    server = await startServer();
    delete process.env.WRENHOLD_VOICE_GRACE_MS;
    admin = await loginAdmin(server);
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  const listed = async (socket: any, channelId: number, userId: number) => {
    const rooms = (await emitWithAck(socket, 'voice:rooms:get', {})).rooms;
    return rooms.some((room: any) => room.channelId === channelId && room.users.some((user: any) => user.id === userId));
  };

  test('the member stays listed during the grace period and leaves after it', async () => {
    const room = await newVoiceChannel(server, admin.token, 'Grace');
    const [dropper, witness] = await Promise.all(['dropper', 'witness'].map((name) => voiceMember(server, name)));
    await joinVoice(witness.socket, room.id);
    await joinVoice(dropper.socket, room.id);
    const leftEvents = record(witness.socket, 'voice:user-left');
    const left = nextEvent(witness.socket, 'voice:user-left', () => true, GRACE_MS + 5000);
    const droppedAt = Date.now();
    dropper.socket.close();
    await sleep(GRACE_MS / 3);
    assert.equal(await listed(witness.socket, room.id, dropper.user.id), true);
    assert.deepEqual(leftEvents, []);
    assert.deepEqual(await left, { channelId: room.id, userId: dropper.user.id });
    assert.ok(Date.now() - droppedAt >= GRACE_MS - 100, 'not before the grace period is over');
    assert.equal(await listed(witness.socket, room.id, dropper.user.id), false);
  });

  test('a client back within the grace period resumes silently and stays', async () => {
    const room = await newVoiceChannel(server, admin.token, 'Resume');
    const [returner, witness] = await Promise.all(['returner', 'witness'].map((name) => voiceMember(server, name)));
    await joinVoice(witness.socket, room.id);
    const first = await joinVoice(returner.socket, room.id, { muted: true });
    const heard = ['voice:user-left', 'voice:user-joined'].map((event) => record(witness.socket, event));
    returner.socket.close();
    await sleep(GRACE_MS / 3);
    const again = await connectSocket(server.realmUrl, returner.token);
    const resumed = await joinVoice(again, room.id, { muted: true });
    assert.equal(resumed.ok, true);
    assert.equal(resumed.startedAt, first.startedAt);
    await sleep(GRACE_MS + 500);
    await settle(witness.socket);
    for (const events of heard) assert.deepEqual(events, []);
    assert.equal(await listed(witness.socket, room.id, returner.user.id), true);
  });

  test('a member moved while their client is away still leaves when the grace period ends', async () => {
    const from = await newVoiceChannel(server, admin.token, 'Away from');
    const to = await newVoiceChannel(server, admin.token, 'Away to');
    const [absent, mod] = await Promise.all(['absent', 'mover'].map((name) => voiceMember(server, name)));
    await giveRole(server, admin.token, mod.user.id, RIGHT.MOVE_VOICE_MEMBERS, 2);
    await joinVoice(mod.socket, to.id);
    await joinVoice(absent.socket, from.id);
    absent.socket.close();
    await sleep(GRACE_MS / 3);
    assert.deepEqual(await emitWithAck(mod.socket, 'voice:mod:move', { fromChannelId: from.id, toChannelId: to.id, userId: absent.user.id }), { ok: true });
    const left = await nextEvent(mod.socket, 'voice:user-left', (update) => update.userId === absent.user.id, GRACE_MS + 5000);
    assert.equal(left.channelId, to.id);
  });
});
