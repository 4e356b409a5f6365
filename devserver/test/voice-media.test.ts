import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, emitWithAck, loginAdmin, request, startServer, type TestServer } from './harness.js';
import { RevocationList } from '../src/media/revocations.js';
import { connectSignal, grant, mediaUrlOf } from './media-signal.js';
import { giveRole, joinVoice, newVoiceChannel, RIGHT, voiceMember } from './voice-fixture.js';

describe('voice media tokens follow the realm\'s voice state', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let lounge: any;

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    lounge = await channelByName(server, admin.token, 'Lounge');
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  const restToken = (token: string, channelId: number) => request(server.realmUrl, 'POST', '/api/media/token', { token, body: { context: 'voice', channelId } });
  const validate = async (token: string) => (await fetch(`${mediaUrlOf(server)}/rtc/validate?access_token=${encodeURIComponent(token)}`)).status;
  const within = <T>(promise: Promise<T>, what: string) =>
    Promise.race([promise, new Promise<never>((_resolve, reject) => setTimeout(() => reject(new Error(`${what} did not happen within 5 s`)), 5000))]);

  test('a token is refused before joining, given after, and refused again after leaving', async () => {
    const member = await voiceMember(server, 'tok');
    const refused = await restToken(member.token, lounge.id);
    assert.equal(refused.status, 403);
    const overSocket = await emitWithAck(member.socket, 'media:v1:token', { context: 'voice', channelId: lounge.id });
    assert.equal(overSocket.ok, false);
    assert.equal(typeof overSocket.error, 'string');

    await joinVoice(member.socket, lounge.id);
    const given = await restToken(member.token, lounge.id);
    assert.equal(given.status, 200, JSON.stringify(given.body));
    assert.equal(given.body.identity, String(member.user.id));
    assert.equal(given.body.roomName, `voice:${lounge.id}`);
    assert.equal((await emitWithAck(member.socket, 'media:v1:token', { context: 'voice', channelId: lounge.id })).ok, true);
    const other = await newVoiceChannel(server, admin.token, 'Elsewhere');
    assert.equal((await restToken(member.token, other.id)).status, 403, 'only for the channel joined');

    await emitWithAck(member.socket, 'voice:leave', { channelId: lounge.id });
    assert.equal((await restToken(member.token, lounge.id)).status, 403);
  });

  test('leaving ends the media session and its token; a return gets a token that works', async () => {
    const member = await voiceMember(server, 'leaver');
    await joinVoice(member.socket, lounge.id);
    const grant = (await restToken(member.token, lounge.id)).body;
    const signal = await connectSignal(server, grant.token);
    await signal.next('join');

    await emitWithAck(member.socket, 'voice:leave', { channelId: lounge.id });
    await within(signal.closed, 'closing the signalling socket');
    assert.equal(await validate(grant.token), 401);

    await joinVoice(member.socket, lounge.id);
    const fresh = (await restToken(member.token, lounge.id)).body;
    assert.equal(await validate(fresh.token), 200);
    const again = await connectSignal(server, fresh.token);
    await again.next('join');
    again.socket.close();
  });

  test('a moved member\'s session in the old room ends, and the new room takes a new token', async () => {
    const member = await voiceMember(server, 'movee');
    const mod = await voiceMember(server, 'mover');
    await giveRole(server, admin.token, mod.user.id, RIGHT.MOVE_VOICE_MEMBERS, 2);
    const from = await newVoiceChannel(server, admin.token, 'From');
    const to = await newVoiceChannel(server, admin.token, 'To');
    await joinVoice(member.socket, from.id);
    const grant = (await restToken(member.token, from.id)).body;
    const signal = await connectSignal(server, grant.token);
    await signal.next('join');

    assert.deepEqual(await emitWithAck(mod.socket, 'voice:mod:move', { fromChannelId: from.id, toChannelId: to.id, userId: member.user.id }), { ok: true });
    await within(signal.closed, 'closing the old room\'s session');
    assert.equal((await restToken(member.token, from.id)).status, 403);
    const next = await restToken(member.token, to.id);
    assert.equal(next.status, 200);
    assert.equal(await validate(next.body.token), 200);
  });
});

describe('a departure from a media room', () => {
  const claims = (room: string, identity: string, issuedAtMs: number | undefined) => ({ ...grant(room, identity), issuedAtMs });
  // [case, grant's room, identity, issue time, refused]
  const cases: [string, string, string, number | undefined, boolean][] = [
    ['a grant made before leaving', 'voice:1', '7', 999, true],
    ['a grant without an issue time', 'voice:1', '7', undefined, true],
    ['a grant made the moment the member left or later', 'voice:1', '7', 1000, false],
    ['a grant for another room', 'voice:2', '7', 999, false],
    ['another identity\'s grant', 'voice:1', '8', 999, false],
  ];
  for (const [name, room, identity, issuedAtMs, refused] of cases) {
    test(`${refused ? 'refuses' : 'lets through'} ${name}`, () => {
      const list = new RevocationList(() => 1000);
      list.addDeparture({ room: 'voice:1', identity: '7', leftAt: 1000 });
      assert.equal(list.refuses(claims(room, identity, issuedAtMs)), refused);
    });
  }
});
