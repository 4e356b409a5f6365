import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import jwt from 'jsonwebtoken';
import { AddTrackRequest, LeaveRequest_Action, ParticipantInfo_State, Ping, RequestResponse_Reason, TrackSource, TrackType } from '@livekit/protocol';
import { request, startServer, type TestServer } from './harness.js';
import { connectSignal, grant, mediaUrlOf, type RawSignal, tokenFor, upgradeStatus } from './media-signal.js';

const DEPARTURE_MS = 1500;

describe('media signalling', () => {
  let server: TestServer;
  const open: RawSignal[] = [];
  const join = async (token: string, extraQuery = '') => {
    const client = await connectSignal(server, token, extraQuery);
    open.push(client);
    return client;
  };

  before(async () => {
    process.env.WRENHOLD_MEDIA_DEPARTURE_MS = String(DEPARTURE_MS);
    process.env.WRENHOLD_MEDIA_PARTICIPANTS_PER_ROOM = '2';
    process.env.WRENHOLD_MEDIA_TRACKS_PER_PARTICIPANT = '1';
    server = await startServer();
  });

  after(async () => {
    for (const client of open) client.socket.terminate();
    await server?.stop();
  });

  describe('tokens are refused before any media is set up', () => {
    const cases: [string, () => string | null, number, string][] = [
      ['no token', () => null, 401, 'no access token'],
      ['not a token', () => 'not-a-token', 401, 'invalid access token'],
      ['signed with another secret', () => jwt.sign({ sub: 'x', video: { room: 'r', roomJoin: true } }, 'another-secret', { algorithm: 'HS256', issuer: 'wrenhold-media' }), 401, 'invalid access token'],
      ['unsigned', () => jwt.sign({ sub: 'x', video: { room: 'r', roomJoin: true } }, '', { algorithm: 'none', issuer: 'wrenhold-media' }), 401, 'invalid access token'],
      ['expired', () => tokenFor(server, grant('r', 'x'), -10), 401, 'access token expired'],
      ['without a room', () => tokenFor(server, grant('', 'x')), 401, 'access token has no room grant'],
      ['without the join grant', () => tokenFor(server, grant('r', 'x', { roomJoin: false })), 401, 'access token does not grant joining a room'],
      ['a WHIP stream key', () => tokenFor(server, { ...grant('r', 'x'), ingressId: 'IN_1' }), 401, 'access token does not grant joining a room'],
      ['a good token', () => tokenFor(server, grant('validate-room', 'x')), 200, 'success'],
    ];
    for (const [name, token, status, text] of cases) {
      test(name, async () => {
        const value = token();
        const query = value === null ? '' : `?access_token=${encodeURIComponent(value)}`;
        const validate = await fetch(`${mediaUrlOf(server)}/rtc/validate${query}`);
        assert.equal(validate.status, status);
        assert.equal(await validate.text(), text);
        assert.equal(await upgradeStatus(server, value), status === 200 ? 101 : status);
      });
    }

    test('the single-connection path is not offered, so clients fall back', async () => {
      assert.equal(await upgradeStatus(server, tokenFor(server, grant('r', 'x')), '/rtc/v1'), 404);
      const validate = await fetch(`${mediaUrlOf(server)}/rtc/v1/validate`);
      assert.equal(validate.status, 404);
      assert.doesNotMatch(await validate.text(), /requested room does not exist/);
    });

    test('a token without publish rights joins but may not publish', async () => {
      const viewer = await join(tokenFor(server, grant('no-publish', 'viewer', { canPublish: false })));
      const joined = await viewer.next('join');
      assert.equal(joined.participant.permission.canPublish, false);
      viewer.send({ case: 'addTrack', value: new AddTrackRequest({ cid: 'mic', name: 'mic', type: TrackType.AUDIO, source: TrackSource.MICROPHONE }) });
      const refusal = await viewer.next('requestResponse');
      assert.equal(refusal.reason, RequestResponse_Reason.NOT_ALLOWED);
      assert.ok(!viewer.received.some((r) => r.message.case === 'trackPublished'));
    });

    test('a source the token does not list may not be published', async () => {
      const speaker = await join(tokenFor(server, grant('sources', 'speaker', { canPublishSources: ['microphone'] })));
      await speaker.next('join');
      speaker.send({ case: 'addTrack', value: new AddTrackRequest({ cid: 'cam', name: 'cam', type: TrackType.VIDEO, source: TrackSource.CAMERA }) });
      assert.equal((await speaker.next('requestResponse')).reason, RequestResponse_Reason.NOT_ALLOWED);
      speaker.send({ case: 'addTrack', value: new AddTrackRequest({ cid: 'mic', name: 'mic', type: TrackType.AUDIO, source: TrackSource.MICROPHONE }) });
      assert.equal((await speaker.next('trackPublished')).cid, 'mic');
    });

    test('WHIP takes stream keys only, with publish rights', async () => {
      const offer = 'v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\na=mid:0\r\na=sendonly\r\n';
      const post = (token: string) => fetch(`${mediaUrlOf(server)}/whip`, { method: 'POST', headers: { authorization: `Bearer ${token}`, 'content-type': 'application/sdp' }, body: offer });
      assert.equal((await post('forged')).status, 401);
      assert.equal((await post(tokenFor(server, grant('whip-room', 'joiner')))).status, 403);
      assert.equal((await post(tokenFor(server, { ...grant('whip-room', 'ingress', { canPublish: false, roomJoin: false }), ingressId: 'IN_x' }))).status, 403);
      // The desktop's publisher puts the key in the endpoint's path instead.
      const postInPath = (key: string) => fetch(`${mediaUrlOf(server)}/whip/${key}`, { method: 'POST', headers: { 'content-type': 'application/sdp' }, body: offer });
      assert.equal((await postInPath('forged')).status, 401);
      assert.equal((await postInPath('%E0%A4%A')).status, 401);
      assert.equal((await postInPath(encodeURIComponent(tokenFor(server, grant('whip-room', 'joiner'))))).status, 403);
    });
  });

  test('ping is answered with its own timestamp', async () => {
    const client = await join(tokenFor(server, grant('ping-room', 'pinger')));
    await client.next('join');
    client.send({ case: 'ping', value: 12345n });
    assert.equal(await client.next('pong'), 12345n);
    client.send({ case: 'pingReq', value: new Ping({ timestamp: 777n, rtt: 0n }) });
    assert.equal((await client.next('pongResp')).lastPingTimestamp, 777n);
  });

  test('rooms are apart: a participant of another room is neither listed nor announced', async () => {
    const first = await join(tokenFor(server, grant('room-a', 'a1')));
    await first.next('join');
    const other = await join(tokenFor(server, grant('room-b', 'b1')));
    const joined = await other.next('join');
    assert.deepEqual(joined.otherParticipants, []);
    const second = await join(tokenFor(server, grant('room-a', 'a2')));
    assert.deepEqual((await second.next('join')).otherParticipants.map((p: any) => p.identity), ['a1']);
    await first.next('update', (update) => update.participants.some((p: any) => p.identity === 'a2'));
    assert.ok(!first.received.some((r) => r.message.case === 'update' && r.message.value.participants.some((p: any) => p.identity === 'b1')));
  });

  test('a full room refuses one more participant, while one already in it may rejoin', async () => {
    const one = await join(tokenFor(server, grant('small-room', 'one')));
    await one.next('join');
    const two = await join(tokenFor(server, grant('small-room', 'two')));
    await two.next('join');
    assert.equal(await upgradeStatus(server, tokenFor(server, grant('small-room', 'three'))), 403);
    const validate = await fetch(`${mediaUrlOf(server)}/rtc/validate?access_token=${tokenFor(server, grant('small-room', 'three'))}`);
    assert.equal(await validate.text(), 'room is full');
    const again = await join(tokenFor(server, grant('small-room', 'two')));
    await again.next('join');
    await two.next('leave');
  });

  test('a participant may not publish more tracks than allowed', async () => {
    const client = await join(tokenFor(server, grant('track-room', 'many')));
    await client.next('join');
    client.send({ case: 'addTrack', value: new AddTrackRequest({ cid: 'one', name: 'one', type: TrackType.AUDIO, source: TrackSource.MICROPHONE }) });
    await client.next('trackPublished');
    client.send({ case: 'addTrack', value: new AddTrackRequest({ cid: 'two', name: 'two', type: TrackType.AUDIO, source: TrackSource.MICROPHONE }) });
    assert.equal((await client.next('requestResponse')).reason, RequestResponse_Reason.LIMIT_EXCEEDED);
  });

  test('a malformed message closes that client only, and the others are told it left', async () => {
    const stays = await join(tokenFor(server, grant('malformed-room', 'stays')));
    await stays.next('join');
    const breaks = await join(tokenFor(server, grant('malformed-room', 'breaks')));
    await breaks.next('join');
    breaks.socket.send(Buffer.from([0xff, 0xff, 0xff, 0x01, 0x02]));
    assert.equal((await breaks.closed).code, 1008);
    await stays.next('update', (update) => update.participants.some((p: any) => p.identity === 'breaks' && p.state === ParticipantInfo_State.DISCONNECTED));
    stays.send({ case: 'ping', value: 1n });
    assert.equal(await stays.next('pong'), 1n);
  });

  test('resuming a session that is gone asks the client to join afresh, and resuming another identity\'s does not work', async () => {
    const owner = await join(tokenFor(server, grant('resume-room', 'owner')));
    const ownerSid = (await owner.next('join')).participant.sid;
    const stranger = await join(tokenFor(server, grant('resume-room', 'stranger')), `&reconnect=1&sid=${ownerSid}`);
    const leave = await stranger.next('leave');
    assert.equal(leave.action, LeaveRequest_Action.RECONNECT);
    assert.ok(!stranger.received.some((r) => r.message.case === 'reconnect' || r.message.case === 'join'));
    const unknown = await join(tokenFor(server, grant('resume-room', 'owner')), '&reconnect=1&sid=PA_unknown');
    assert.equal((await unknown.next('leave')).action, LeaveRequest_Action.RECONNECT);
    const back = await join(tokenFor(server, grant('resume-room', 'owner')), `&reconnect=1&sid=${ownerSid}`);
    await back.next('reconnect');
  });

  test('a client that vanishes is removed after its timeout and the others are told', async () => {
    const stays = await join(tokenFor(server, grant('vanish-room', 'stays')));
    await stays.next('join');
    const vanishes = await join(tokenFor(server, grant('vanish-room', 'vanishes')));
    await vanishes.next('join');
    const gone = Date.now();
    vanishes.socket.terminate();
    await stays.next('update', (update) => update.participants.some((p: any) => p.identity === 'vanishes' && p.state === ParticipantInfo_State.DISCONNECTED), DEPARTURE_MS + 5000);
    assert.ok(Date.now() - gone >= DEPARTURE_MS - 100, 'kept until its timeout, for a resume');
    const rooms = (await request(mediaUrlOf(server), 'GET', '/inspect')).body.rooms;
    assert.deepEqual(rooms.find((room: any) => room.name === 'vanish-room').participants.map((p: any) => p.identity), ['stays']);
  });
});
