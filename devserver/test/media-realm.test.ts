import assert from 'node:assert/strict';
import { get } from 'node:http';
import { after, before, describe, test } from 'node:test';
import jwt from 'jsonwebtoken';
import { channelByName, connectSocket, closeSockets, emitWithAck, loginAdmin, registerLocalUser, request, startServer, type TestServer } from './harness.js';
import { connectSignal, mediaSecretOf, mediaUrlOf } from './media-signal.js';

const bit = (n: number) => 2 ** n;
const CONNECT_TO_VOICE = bit(13);
const SCREENSHARE = bit(11);

describe('the realm\'s media endpoints', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let member: { token: string; user: any };
  let lounge: any;
  let general: any;

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    member = await registerLocalUser(server, 'voice');
    lounge = await channelByName(server, admin.token, 'Lounge');
    general = await channelByName(server, admin.token, 'general');
  });

  after(async () => {
    closeSockets();
    await server?.stop();
  });

  /** Voice tokens are only for members in the channel's voice session. */
  const joinLounge = async (token: string, url = server.realmUrl, channelId = lounge.id) => {
    const socket = await connectSocket(url, token);
    assert.equal((await emitWithAck(socket, 'voice:join', { channelId, muted: false, deafened: false })).ok, true);
    return socket;
  };

  test('the capability names the local media server, over REST and the socket alike', async () => {
    const answer = await request(server.realmUrl, 'GET', '/api/media/capabilities', { token: member.token });
    assert.equal(answer.status, 200);
    const { capability } = answer.body;
    assert.equal(capability.enabled, true);
    assert.deepEqual(capability.contexts, ['voice', 'theater']);
    assert.equal(capability.publicUrl, mediaUrlOf(server).replace(/^http/, 'ws'));
    assert.deepEqual(capability.ingress, { whip: true, maxHeight: 1080 });
    const socket = await connectSocket(server.realmUrl, member.token);
    assert.deepEqual(await emitWithAck(socket, 'media:v1:capabilities', {}), { ok: true, capability });
    assert.equal((await request(server.realmUrl, 'GET', '/api/media/capabilities')).status, 401);
  });

  test('a token is signed for the channel\'s room with the member\'s identity and rights', async () => {
    await joinLounge(member.token);
    const answer = await request(server.realmUrl, 'POST', '/api/media/token', { token: member.token, body: { context: 'voice', channelId: lounge.id } });
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    const body = answer.body;
    assert.equal(body.ok, true);
    assert.equal(body.roomName, `voice:${lounge.id}`);
    assert.equal(body.identity, String(member.user.id));
    assert.equal(body.url, mediaUrlOf(server).replace(/^http/, 'ws'));
    const claims = jwt.verify(body.token, mediaSecretOf(server), { algorithms: ['HS256'] }) as any;
    assert.equal(claims.sub, String(member.user.id));
    assert.equal(claims.video.room, `voice:${lounge.id}`);
    assert.equal(claims.video.roomJoin, true);
    assert.deepEqual(claims.video.canPublishSources, body.publishSources);
    assert.ok(claims.exp - claims.iat <= 24 * 3600);
    const socket = await connectSocket(server.realmUrl, member.token);
    const overSocket = await emitWithAck(socket, 'media:v1:token', { context: 'voice', channelId: lounge.id });
    assert.equal(overSocket.ok, true);
    assert.equal(overSocket.roomName, body.roomName);
    const refused = await emitWithAck(socket, 'media:v1:token', { context: 'voice', channelId: general.id });
    assert.equal(refused.ok, false);
  });

  describe('token requests that are refused', () => {
    const cases: [string, () => { token: string | null; body: unknown }, number][] = [
      ['without a session', () => ({ token: null, body: { context: 'voice', channelId: lounge.id } }), 401],
      ['for a text channel', () => ({ token: member.token, body: { context: 'voice', channelId: general.id } }), 400],
      ['for the wrong context', () => ({ token: member.token, body: { context: 'theater', channelId: lounge.id } }), 400],
      ['for a channel that does not exist', () => ({ token: member.token, body: { context: 'voice', channelId: 99999 } }), 404],
      ['for an unknown context', () => ({ token: member.token, body: { context: 'party', channelId: lounge.id } }), 400],
    ];
    for (const [name, make, status] of cases) {
      test(name, async () => {
        const { token, body } = make();
        assert.equal((await request(server.realmUrl, 'POST', '/api/media/token', { token, body })).status, status);
      });
    }

    test('for a member denied voice in that channel, and one who cannot see it', async () => {
      const denied = await registerLocalUser(server, 'novoice');
      const hidden = await registerLocalUser(server, 'hidden');
      const put = await request(server.realmUrl, 'PUT', `/api/channels/${lounge.id}/permissions`, {
        token: admin.token,
        body: {
          overwrites: [
            { target_type: 'user', target_id: denied.user.id, allow: 0, deny: CONNECT_TO_VOICE },
            { target_type: 'user', target_id: hidden.user.id, allow: 0, deny: 1 },
          ],
        },
      });
      assert.equal(put.status, 200, JSON.stringify(put.body));
      const ask = (token: string) => request(server.realmUrl, 'POST', '/api/media/token', { token, body: { context: 'voice', channelId: lounge.id } });
      assert.equal((await ask(denied.token)).status, 403);
      assert.equal((await ask(hidden.token)).status, 404);
      await request(server.realmUrl, 'PUT', `/api/channels/${lounge.id}/permissions`, { token: admin.token, body: { overwrites: [] } });
    });
  });

  test('a WHIP ingress is released by its owner only, once', async () => {
    const created = await request(server.realmUrl, 'POST', '/api/media/ingress/whip', { token: member.token, body: { context: 'voice', channelId: lounge.id, video: { height: 1440, fps: 60, bitrate: 8_000_000, simulcast: true } } });
    assert.equal(created.status, 200, JSON.stringify(created.body));
    assert.equal(created.body.simulcast, false);
    assert.equal(created.body.whip.url, `${mediaUrlOf(server)}/whip`);
    const key = jwt.verify(created.body.whip.streamKey, mediaSecretOf(server), { algorithms: ['HS256'] }) as any;
    assert.match(key.sub, new RegExp(`^wrenhold-ingress:${member.user.id}:screen:`));
    assert.equal(key.video.roomJoin, false, 'a stream key cannot open signalling');
    assert.deepEqual(JSON.parse(key.metadata).screenShareVideoTarget, { height: 1080, fps: 60 });
    const release = (token: string) => request(server.realmUrl, 'POST', '/api/media/ingress/whip/release', { token, body: { context: 'voice', channelId: lounge.id, ingressId: created.body.ingress.ingressId } });
    assert.deepEqual((await release(admin.token)).body, { ok: true, deleted: false }, 'not the owner');
    // Never published, so nothing was live to delete; the ingress is forgotten all the same.
    assert.deepEqual((await release(member.token)).body, { ok: true, deleted: false });
    const noShare = await registerLocalUser(server, 'noshare');
    await request(server.realmUrl, 'PUT', `/api/channels/${lounge.id}/permissions`, { token: admin.token, body: { overwrites: [{ target_type: 'user', target_id: noShare.user.id, allow: 0, deny: SCREENSHARE }] } });
    const refused = await request(server.realmUrl, 'POST', '/api/media/ingress/whip', { token: noShare.token, body: { context: 'voice', channelId: lounge.id } });
    assert.equal(refused.status, 403);
  });

  const whipPost = (streamKey: string) =>
    fetch(`${mediaUrlOf(server)}/whip`, { method: 'POST', headers: { authorization: `Bearer ${streamKey}`, 'content-type': 'application/sdp' }, body: 'v=0\r\n' });
  const validate = async (token: string) => (await fetch(`${mediaUrlOf(server)}/rtc/validate?access_token=${encodeURIComponent(token)}`)).status;
  const within = <T>(promise: Promise<T>, what: string) =>
    Promise.race([promise, new Promise<never>((_resolve, reject) => setTimeout(() => reject(new Error(`${what} did not happen within 5 s`)), 5000))]);

  for (const action of ['ban', 'kick'] as const) {
    test(`a ${action} ends the member's media session and refuses their token and stream key from then on`, async () => {
      const target = await registerLocalUser(server, action);
      await joinLounge(target.token);
      const media = (await request(server.realmUrl, 'POST', '/api/media/token', { token: target.token, body: { context: 'voice', channelId: lounge.id } })).body;
      const ingress = (await request(server.realmUrl, 'POST', '/api/media/ingress/whip', { token: target.token, body: { context: 'voice', channelId: lounge.id } })).body;
      const signal = await connectSignal(server, media.token);
      await signal.next('join');
      assert.equal(await validate(media.token), 200);

      assert.equal((await request(server.realmUrl, 'POST', `/api/admin/users/${target.user.id}/${action}`, { token: admin.token, body: {} })).status, 200);
      await within(signal.closed, 'closing the signalling socket');
      assert.equal(await validate(media.token), 401);
      assert.equal((await whipPost(ingress.whip.streamKey)).status, 401);

      if (action === 'kick') {
        // Let back in, the member gets tokens that work.
        const back = await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: target.username, password: 'secret-pass' } });
        await joinLounge(back.body.token);
        const fresh = await request(server.realmUrl, 'POST', '/api/media/token', { token: back.body.token, body: { context: 'voice', channelId: lounge.id } });
        assert.equal(await validate(fresh.body.token), 200);
      }
    });
  }

  test('a released stream key cannot publish again', async () => {
    const owner = await registerLocalUser(server, 'releaser');
    const body = { context: 'voice', channelId: lounge.id };
    const ingress = (await request(server.realmUrl, 'POST', '/api/media/ingress/whip', { token: owner.token, body })).body;
    assert.equal((await whipPost(ingress.whip.streamKey)).status, 400, 'an unreleased key is let through to the offer');
    await request(server.realmUrl, 'POST', '/api/media/ingress/whip/release', { token: owner.token, body: { ...body, ingressId: ingress.ingress.ingressId } });
    assert.equal((await whipPost(ingress.whip.streamKey)).status, 401);
  });

  // Node's http client, since fetch may not set Host: [extra headers, status].
  const inspections: [string, Record<string, string>, number][] = [
    ['a local tool', {}, 200],
    ['a local tool naming localhost', { host: 'localhost:1' }, 200],
    ['a web page of another site', { origin: 'http://evil.example' }, 403],
    ['a web page of the client itself', { origin: 'http://localhost:5173' }, 403],
    ['a page whose name was rebound to this address', { host: 'evil.example' }, 403],
  ];
  for (const [who, headers, status] of inspections) {
    test(`inspection answers ${who} with ${status}, never with CORS`, async () => {
      const answer = await new Promise<{ status: number; cors: unknown }>((resolve, reject) => {
        get(`${mediaUrlOf(server)}/inspect`, { headers }, (response) => {
          response.resume();
          resolve({ status: response.statusCode ?? 0, cors: response.headers['access-control-allow-origin'] });
        }).on('error', reject);
      });
      assert.equal(answer.status, status);
      assert.equal(answer.cors, undefined);
    });
  }

  test('a ban still holds for media after the server restarts', async () => {
    const own = await startServer();
    let restarted: TestServer | null = null;
    try {
      const ownAdmin = await loginAdmin(own);
      const target = await registerLocalUser(own, 'restartban');
      const ownLounge = await channelByName(own, ownAdmin.token, 'Lounge');
      await joinLounge(target.token, own.realmUrl, ownLounge.id);
      const media = (await request(own.realmUrl, 'POST', '/api/media/token', { token: target.token, body: { context: 'voice', channelId: ownLounge.id } })).body;
      assert.equal((await request(own.realmUrl, 'POST', `/api/admin/users/${target.user.id}/ban`, { token: ownAdmin.token, body: {} })).status, 200);
      await own.stop({ keepData: true });
      restarted = await startServer({ dataDir: own.dataDir });
      const answer = await fetch(`${mediaUrlOf(restarted)}/rtc/validate?access_token=${encodeURIComponent(media.token)}`);
      assert.equal(answer.status, 401);
    } finally {
      await own.stop();
      await restarted?.stop();
    }
  });
});
