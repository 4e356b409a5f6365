import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { closeSockets, emitWithAck, loginAdmin, nextEvent, request, startServer, type TestServer } from './harness.js';
import { giveRole, idsOf, joinVoice, newVoiceChannel, record, RIGHT, setOverwrites, settle, voiceMember, type VoiceMember } from './voice-fixture.js';

const MODERATOR_POSITION = 2;
const OUTRANK_REFUSAL = 'You can only act on members whose highest role is below yours';

describe('voice moderation', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let channelCount = 0;
  /** A fresh room with a target member in it, so no case sees another's state. */
  const freshRoom = async () => {
    const room = await newVoiceChannel(server, admin.token, `Mod ${++channelCount}`);
    const target = await voiceMember(server, 'target');
    assert.equal((await joinVoice(target.socket, room.id)).ok, true);
    return { room, target };
  };
  const moderator = async (rights: number, position = MODERATOR_POSITION): Promise<VoiceMember> => {
    const member = await voiceMember(server, 'mod');
    if (rights) await giveRole(server, admin.token, member.user.id, rights, position);
    return member;
  };

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  const { SERVER_MUTE_MEMBERS: MUTE, SERVER_DEAFEN_MEMBERS: DEAFEN, MOVE_VOICE_MEMBERS: MOVE } = RIGHT;
  type Action = 'mute' | 'deafen' | 'move' | 'disconnect';
  // [the moderator's rights, the action, the refusal or null when it is allowed]
  const rights: [string, number, Action, string | null][] = [
    ['SERVER_MUTE_MEMBERS', MUTE, 'mute', null],
    ['SERVER_MUTE_MEMBERS', MUTE, 'deafen', 'Missing permission: SERVER_DEAFEN_MEMBERS'],
    ['SERVER_MUTE_MEMBERS', MUTE, 'move', 'Missing permission: MOVE_VOICE_MEMBERS'],
    ['SERVER_DEAFEN_MEMBERS', DEAFEN, 'deafen', null],
    ['SERVER_DEAFEN_MEMBERS', DEAFEN, 'mute', 'Missing permission: SERVER_MUTE_MEMBERS'],
    ['MOVE_VOICE_MEMBERS', MOVE, 'move', null],
    ['MOVE_VOICE_MEMBERS', MOVE, 'disconnect', null],
    ['MOVE_VOICE_MEMBERS', MOVE, 'mute', 'Missing permission: SERVER_MUTE_MEMBERS'],
    ['no right', 0, 'disconnect', 'Missing permission: MOVE_VOICE_MEMBERS'],
    ['no right', 0, 'mute', 'Missing permission: SERVER_MUTE_MEMBERS'],
  ];

  const act = (socket: VoiceMember['socket'], action: Action, channelId: number, userId: number, toChannelId?: number) => {
    if (action === 'mute') return emitWithAck(socket, 'voice:mod:state', { channelId, userId, muted: true });
    if (action === 'deafen') return emitWithAck(socket, 'voice:mod:state', { channelId, userId, deafened: true });
    if (action === 'move') return emitWithAck(socket, 'voice:mod:move', { fromChannelId: channelId, toChannelId, userId });
    return emitWithAck(socket, 'voice:mod:disconnect', { channelId, userId });
  };

  for (const [rightName, bits, action, refusal] of rights) {
    test(`${action} with ${rightName}: ${refusal ?? 'allowed'}`, async () => {
      const { room, target } = await freshRoom();
      const destination = await newVoiceChannel(server, admin.token, `Dest ${channelCount}`);
      const mod = await moderator(bits);
      const answer = await act(mod.socket, action, room.id, target.user.id, destination.id);
      if (refusal) {
        assert.deepEqual(answer, { ok: false, error: refusal });
        const rooms = (await emitWithAck(target.socket, 'voice:rooms:get', {})).rooms;
        const kept = rooms.find((entry: any) => entry.channelId === room.id);
        assert.deepEqual(kept.users.map((user: any) => [user.id, user.serverMuted, user.serverDeafened]), [[target.user.id, false, false]]);
      } else {
        assert.equal(answer.ok, true, JSON.stringify(answer));
      }
    });
  }

  test('a moderator may not act on a member ranked as high or higher, nor on themself, nor on someone not in the channel', async () => {
    const { room, target } = await freshRoom();
    await giveRole(server, admin.token, target.user.id, 0, MODERATOR_POSITION + 5);
    const peer = await moderator(MUTE | DEAFEN | MOVE);
    const mod = await moderator(MUTE | DEAFEN | MOVE);
    await giveRole(server, admin.token, peer.user.id, MUTE, MODERATOR_POSITION);
    await joinVoice(peer.socket, room.id);
    await joinVoice(mod.socket, room.id);
    const outsider = await voiceMember(server, 'outsider');
    for (const action of ['mute', 'deafen', 'move', 'disconnect'] as const) {
      const other = await newVoiceChannel(server, admin.token, `Away ${action}`);
      assert.deepEqual(await act(mod.socket, action, room.id, target.user.id, other.id), { ok: false, error: OUTRANK_REFUSAL }, `${action} of a higher member`);
      assert.deepEqual(await act(mod.socket, action, room.id, peer.user.id, other.id), { ok: false, error: OUTRANK_REFUSAL }, `${action} of an equal`);
      assert.deepEqual(await act(mod.socket, action, room.id, mod.user.id, other.id), { ok: false, error: 'You cannot do this to yourself' }, `${action} of self`);
      assert.deepEqual(await act(mod.socket, action, room.id, outsider.user.id, other.id), { ok: false, error: 'User is not in this voice channel' }, `${action} of an outsider`);
    }
  });

  test('a server mute reaches everyone in the room, the target too, and outlasts leaving and coming back', async () => {
    const { room, target } = await freshRoom();
    const mod = await moderator(MUTE);
    const listener = await voiceMember(server, 'listener');
    await joinVoice(listener.socket, room.id);
    const atTarget = nextEvent(target.socket, 'voice:user-state', (update) => update.userId === target.user.id);
    const atListener = nextEvent(listener.socket, 'voice:user-state', (update) => update.userId === target.user.id);
    assert.deepEqual(await act(mod.socket, 'mute', room.id, target.user.id), { ok: true });
    const expected = { channelId: room.id, userId: target.user.id, muted: false, deafened: false, serverMuted: true, serverDeafened: false };
    assert.deepEqual(await atTarget, expected);
    assert.deepEqual(await atListener, expected);

    await emitWithAck(target.socket, 'voice:leave', { channelId: room.id });
    const back = await joinVoice(target.socket, room.id);
    assert.equal(back.you.serverMuted, true);
    assert.deepEqual(await emitWithAck(mod.socket, 'voice:mod:state', { channelId: room.id, userId: target.user.id, muted: false }), { ok: true });
    const rooms = (await emitWithAck(listener.socket, 'voice:rooms:get', {})).rooms;
    assert.equal(rooms.find((entry: any) => entry.channelId === room.id).users.find((user: any) => user.id === target.user.id).serverMuted, false);
  });

  test('a move takes the member to the other channel without a disconnect, and both rooms learn of it', async () => {
    const { room, target } = await freshRoom();
    const destination = await newVoiceChannel(server, admin.token, 'Destination');
    const mod = await moderator(MOVE);
    const [stayer, host] = await Promise.all(['stayer', 'host'].map((name) => voiceMember(server, name)));
    await joinVoice(stayer.socket, room.id);
    await joinVoice(host.socket, destination.id);
    const forced = record(target.socket, 'voice:force-disconnect');
    const users = nextEvent(target.socket, 'voice:users');
    const left = nextEvent(stayer.socket, 'voice:user-left');
    const joined = nextEvent(host.socket, 'voice:user-joined');
    const synced = nextEvent(host.socket, 'voice:sync', (update) => update.channelId === destination.id);

    assert.deepEqual(await act(mod.socket, 'move', room.id, target.user.id, destination.id), { ok: true });
    const moved = await users;
    assert.equal(moved.channelId, destination.id);
    assert.deepEqual(idsOf(moved.users), idsOf([target.user, host.user]));
    assert.equal(moved.you.id, target.user.id);
    assert.equal(typeof moved.startedAt, 'number');
    assert.deepEqual(await left, { channelId: room.id, userId: target.user.id });
    assert.equal((await joined).user.id, target.user.id);
    assert.deepEqual(idsOf((await synced).users), idsOf([target.user, host.user]));
    await settle(target.socket);
    assert.deepEqual(forced, []);

    // The member now speaks for the new channel: its media token, its switches.
    const token = await request(server.realmUrl, 'POST', '/api/media/token', { token: target.token, body: { context: 'voice', channelId: destination.id } });
    assert.equal(token.status, 200, JSON.stringify(token.body));
    assert.equal((await emitWithAck(target.socket, 'voice:state', { channelId: destination.id, muted: true, deafened: false })).ok, true);
  });

  test('a move is refused into a channel the member may not connect to', async () => {
    const { room, target } = await freshRoom();
    const closed = await newVoiceChannel(server, admin.token, 'Closed');
    await setOverwrites(server, admin.token, closed.id, [{ target_type: 'user', target_id: target.user.id, allow: 0, deny: RIGHT.CONNECT_TO_VOICE }]);
    const mod = await moderator(MOVE);
    const answer = await act(mod.socket, 'move', room.id, target.user.id, closed.id);
    assert.equal(answer.ok, false);
    assert.match(answer.error, /may not connect/);
  });

  test('a disconnect ends the member\'s session with its reason, and the room hears they left', async () => {
    const { room, target } = await freshRoom();
    const mod = await moderator(MOVE);
    await joinVoice(mod.socket, room.id);
    const told = nextEvent(target.socket, 'voice:force-disconnect');
    const left = nextEvent(mod.socket, 'voice:user-left');
    assert.deepEqual(await act(mod.socket, 'disconnect', room.id, target.user.id), { ok: true });
    const notice = await told;
    assert.equal(notice.reason, 'disconnected');
    assert.equal(notice.channelId, room.id);
    assert.deepEqual(await left, { channelId: room.id, userId: target.user.id });
  });
});
