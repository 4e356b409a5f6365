import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, request, startServer, type TestServer } from './harness.js';
import { idsOf, joinVoice, newVoiceChannel, record, RIGHT, setOverwrites, settle, voiceMember, type VoiceMember } from './voice-fixture.js';

describe('voice sessions in the realm', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let lounge: any;
  let general: any;

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    lounge = await channelByName(server, admin.token, 'Lounge');
    general = await channelByName(server, admin.token, 'general');
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('the seeded "Lounge" is a voice channel that members may join', async () => {
    assert.equal(lounge.type, 'voice');
    const member = await voiceMember(server, 'seeded');
    const joined = await joinVoice(member.socket, lounge.id);
    assert.equal(joined.ok, true, JSON.stringify(joined));
    await emitWithAck(member.socket, 'voice:leave', { channelId: lounge.id });
  });

  test('joins and leaves reach the room and the channel\'s viewers, and nobody who cannot see it', async () => {
    const room = await newVoiceChannel(server, admin.token, 'Den');
    const [alice, bob, carol, dave] = await Promise.all(['alice', 'bob', 'carol', 'dave'].map((name) => voiceMember(server, name)));
    await setOverwrites(server, admin.token, room.id, [{ target_type: 'user', target_id: dave.user.id, allow: 0, deny: RIGHT.VIEW_CHANNELS }]);
    const daveHeard = ['voice:room-count', 'voice:room-sync', 'voice:user-joined', 'voice:user-left'].map((event) => record(dave.socket, event));

    const counted = nextEvent(carol.socket, 'voice:room-count', (update) => update.channelId === room.id && update.count === 1);
    const joinOk = nextEvent(alice.socket, 'voice:join:ok');
    const first = await joinVoice(alice.socket, room.id, { muted: true });
    assert.equal(first.ok, true, JSON.stringify(first));
    assert.equal(first.channelId, room.id);
    assert.deepEqual(idsOf(first.users), [alice.user.id]);
    assert.deepEqual(first.you, { id: alice.user.id, username: alice.username, display_name: alice.user.display_name ?? null, avatar: alice.user.avatar ?? null, muted: true, deafened: false, serverMuted: false, serverDeafened: false });
    assert.equal(typeof first.startedAt, 'number');
    assert.deepEqual(first.liveUserIds, []);
    assert.deepEqual(await joinOk, first);
    assert.equal((await counted).startedAt, first.startedAt);

    const bobArrives = nextEvent(alice.socket, 'voice:user-joined');
    const second = await joinVoice(bob.socket, room.id);
    assert.deepEqual(idsOf(second.users), idsOf([alice.user, bob.user]));
    assert.equal(second.startedAt, first.startedAt, 'the room started with its first member');
    assert.deepEqual(await bobArrives, { channelId: room.id, user: second.you });

    const carolSees = (await emitWithAck(carol.socket, 'voice:rooms:get', {})).rooms.find((entry: any) => entry.channelId === room.id);
    assert.deepEqual(idsOf(carolSees.users), idsOf([alice.user, bob.user]));
    const daveSees = (await emitWithAck(dave.socket, 'voice:rooms:get', {})).rooms.find((entry: any) => entry.channelId === room.id);
    assert.equal(daveSees, undefined);

    const bobLeaves = nextEvent(alice.socket, 'voice:user-left');
    const recount = nextEvent(carol.socket, 'voice:room-count', (update) => update.channelId === room.id && update.count === 1);
    await emitWithAck(bob.socket, 'voice:leave', { channelId: room.id });
    assert.deepEqual(await bobLeaves, { channelId: room.id, userId: bob.user.id });
    await recount;

    await settle(dave.socket);
    for (const heard of daveHeard) assert.deepEqual(heard.filter((payload) => payload.channelId === room.id), []);
  });

  describe('a join is refused', () => {
    let denied: VoiceMember;
    let full: any;
    before(async () => {
      denied = await voiceMember(server, 'denied');
      full = await newVoiceChannel(server, admin.token, 'Booth');
      const limit = await request(server.realmUrl, 'PATCH', `/api/channels/${full.id}/settings`, { token: admin.token, body: { userLimit: 1 } });
      assert.equal(limit.status, 200, JSON.stringify(limit.body));
      const occupant = await voiceMember(server, 'occupant');
      assert.equal((await joinVoice(occupant.socket, full.id)).ok, true);
      await setOverwrites(server, admin.token, lounge.id, [{ target_type: 'user', target_id: denied.user.id, allow: 0, deny: RIGHT.CONNECT_TO_VOICE }]);
    });
    after(() => setOverwrites(server, admin.token, lounge.id, []));

    // [case, who asks (the denied member or a fresh one), payload, refusal]
    const cases: [string, 'denied' | 'fresh', () => unknown, string | RegExp][] = [
      ['without CONNECT_TO_VOICE, with the text the client matches', 'denied', () => ({ channelId: lounge.id }), 'Missing permission: connect_to_voice'],
      ['for a channel that does not exist', 'fresh', () => ({ channelId: 999999 }), 'Channel not found'],
      ['for a text channel', 'fresh', () => ({ channelId: general.id }), 'Channel not found'],
      ['for a full channel', 'fresh', () => ({ channelId: full.id }), 'Channel is full'],
      ['for a malformed request', 'fresh', () => ({ channelId: 'lounge' }), /^Invalid payload/],
    ];
    for (const [name, who, payload, refusal] of cases) {
      test(name, async () => {
        const asker = who === 'denied' ? denied : await voiceMember(server, 'asker');
        const answer = await emitWithAck(asker.socket, 'voice:join', { muted: false, deafened: false, ...(payload() as object) });
        assert.equal(answer.ok, false);
        if (typeof refusal === 'string') assert.equal(answer.error, refusal);
        else assert.match(answer.error, refusal);
        const rooms = (await emitWithAck(asker.socket, 'voice:rooms:get', {})).rooms;
        assert.ok(!rooms.some((room: any) => room.users.some((user: any) => user.id === asker.user.id)));
      });
    }
  });

  test('own switches and the screen-share flag reach the others; the flag needs SCREENSHARE', async () => {
    const room = await newVoiceChannel(server, admin.token, 'Studio');
    const [sharer, listener, plain] = await Promise.all(['sharer', 'listener', 'plain'].map((name) => voiceMember(server, name)));
    await setOverwrites(server, admin.token, room.id, [{ target_type: 'user', target_id: plain.user.id, allow: 0, deny: RIGHT.SCREENSHARE }]);
    for (const member of [sharer, listener, plain]) await joinVoice(member.socket, room.id);

    const stateSeen = nextEvent(listener.socket, 'voice:user-state', (update) => update.userId === sharer.user.id);
    assert.equal((await emitWithAck(sharer.socket, 'voice:state', { channelId: room.id, muted: true, deafened: true })).ok, true);
    assert.deepEqual(await stateSeen, { channelId: room.id, userId: sharer.user.id, muted: true, deafened: true, serverMuted: false, serverDeafened: false });

    const liveSeen = nextEvent(listener.socket, 'voice:live-sync', (update) => update.channelId === room.id);
    assert.equal((await emitWithAck(sharer.socket, 'voice:live-state', { channelId: room.id, live: true })).ok, true);
    assert.deepEqual(await liveSeen, { channelId: room.id, userIds: [String(sharer.user.id)] });
    assert.deepEqual((await emitWithAck(plain.socket, 'voice:live-state', { channelId: room.id, live: true })).error, 'Missing permission: SCREENSHARE');
    assert.deepEqual((await emitWithAck(listener.socket, 'voice:live-state', { channelId: lounge.id, live: true })).error, 'Not in this voice channel');
    const snapshot = (await emitWithAck(listener.socket, 'voice:rooms:get', {})).rooms.find((entry: any) => entry.channelId === room.id);
    assert.deepEqual(snapshot.liveUserIds, [String(sharer.user.id)]);
  });

  test('a second client of the same user takes the session over, and the first one\'s goodbye ends nothing', async () => {
    const room = await newVoiceChannel(server, admin.token, 'Hall');
    const [user, witness] = await Promise.all(['twice', 'witness'].map((name) => voiceMember(server, name)));
    await joinVoice(witness.socket, room.id);
    await joinVoice(user.socket, room.id);
    assert.equal((await emitWithAck(user.socket, 'voice:live-state', { channelId: room.id, live: true })).ok, true);
    const witnessLeft = record(witness.socket, 'voice:user-left');
    const shareEnded = nextEvent(witness.socket, 'voice:live-sync', (update) => update.channelId === room.id && update.userIds.length === 0);
    const laterSocket = await connectSocket(server.realmUrl, user.token);

    const replaced = nextEvent(user.socket, 'voice:force-disconnect');
    const taken = await joinVoice(laterSocket, room.id);
    assert.equal(taken.ok, true);
    const notice = await replaced;
    await shareEnded;
    assert.deepEqual(taken.liveUserIds, [], 'the earlier client\'s screen share does not pass to the new one');
    assert.equal(notice.channelId, room.id);
    assert.equal(notice.reason, 'replaced');
    assert.equal(typeof notice.message, 'string');
    await emitWithAck(user.socket, 'voice:leave', { channelId: room.id });
    assert.equal((await emitWithAck(user.socket, 'voice:state', { channelId: room.id, muted: true, deafened: false })).ok, false);
    await settle(witness.socket);
    assert.deepEqual(witnessLeft, []);
    const listed = (await emitWithAck(witness.socket, 'voice:rooms:get', {})).rooms.find((entry: any) => entry.channelId === room.id);
    assert.deepEqual(idsOf(listed.users), idsOf([witness.user, user.user]));

    // Joining another channel from yet another client moves the one session there.
    const third = await connectSocket(server.realmUrl, user.token);
    const movedAway = nextEvent(laterSocket, 'voice:force-disconnect');
    const leftHall = nextEvent(witness.socket, 'voice:user-left');
    assert.equal((await joinVoice(third, lounge.id)).ok, true);
    assert.deepEqual(await movedAway, { ...notice, channelId: room.id });
    assert.deepEqual(await leftHall, { channelId: room.id, userId: user.user.id });
    await emitWithAck(third, 'voice:leave', { channelId: lounge.id });
  });

  test('a deleted channel and a lost right to connect or to see the channel end the session with voice:join:failed', async () => {
    const doomed = await newVoiceChannel(server, admin.token, 'Doomed');
    const kept = await newVoiceChannel(server, admin.token, 'Kept');
    const [a, b] = await Promise.all(['gone', 'unright'].map((name) => voiceMember(server, name)));
    await joinVoice(a.socket, doomed.id);
    await joinVoice(b.socket, kept.id);

    const deleted = nextEvent(a.socket, 'voice:join:failed');
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/channels/${doomed.id}`, { token: admin.token })).status, 200);
    assert.deepEqual(await deleted, { channelId: doomed.id, error: 'Channel not found' });

    const revoked = nextEvent(b.socket, 'voice:join:failed');
    await setOverwrites(server, admin.token, kept.id, [{ target_type: 'user', target_id: b.user.id, allow: 0, deny: RIGHT.CONNECT_TO_VOICE }]);
    assert.deepEqual(await revoked, { channelId: kept.id, error: 'Missing permission: connect_to_voice' });
    const rooms = (await emitWithAck(b.socket, 'voice:rooms:get', {})).rooms;
    assert.ok(!rooms.some((room: any) => room.channelId === kept.id));

    const c = await voiceMember(server, 'unseen');
    await joinVoice(c.socket, kept.id);
    const hidden = nextEvent(c.socket, 'voice:join:failed');
    await setOverwrites(server, admin.token, kept.id, [{ target_type: 'user', target_id: c.user.id, allow: 0, deny: RIGHT.VIEW_CHANNELS }]);
    assert.deepEqual(await hidden, { channelId: kept.id, error: 'Channel not found' });
  });

  test('a member who leaves the realm leaves voice at once, not after the grace period', async () => {
    const room = await newVoiceChannel(server, admin.token, 'Exit');
    const [leaver, witness] = await Promise.all(['quitter', 'stays'].map((name) => voiceMember(server, name)));
    await joinVoice(witness.socket, room.id);
    await joinVoice(leaver.socket, room.id);
    const left = nextEvent(witness.socket, 'voice:user-left');
    assert.equal((await request(server.realmUrl, 'POST', '/api/auth/leave', { token: leaver.token })).status, 200);
    assert.deepEqual(await left, { channelId: room.id, userId: leaver.user.id });
  });

  for (const [action, reason] of [['kick', 'kicked'], ['ban', 'banned']] as const) {
    test(`a ${action} ends the member's voice session first, telling them and the room`, async () => {
      const room = await newVoiceChannel(server, admin.token, `Stage ${action}`);
      const [target, witness] = await Promise.all([action, 'onlooker'].map((name) => voiceMember(server, name)));
      await joinVoice(witness.socket, room.id);
      await joinVoice(target.socket, room.id);
      const told = nextEvent(target.socket, 'voice:force-disconnect');
      const left = nextEvent(witness.socket, 'voice:user-left');
      assert.equal((await request(server.realmUrl, 'POST', `/api/admin/users/${target.user.id}/${action}`, { token: admin.token, body: {} })).status, 200);
      const notice = await told;
      assert.equal(notice.channelId, room.id);
      assert.equal(notice.reason, reason);
      assert.deepEqual(await left, { channelId: room.id, userId: target.user.id });
    });
  }
});
