import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { generate } from 'otplib';
import { loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

const codeAt = (secret: string, offsetSeconds = 0) => generate({ secret, epoch: Math.floor(Date.now() / 1000) + offsetSeconds });

let accountCounter = 0;

/** Registers a central account through the start/confirm flow and signs it in. */
async function centralAccount(server: TestServer) {
  const username = `central_${process.pid % 1000}_${++accountCounter}`;
  const start = await request(server.centralUrl, 'POST', '/api/register/start', { body: { username, captchaToken: null } });
  assert.equal(start.status, 200);
  const secret: string = start.body.manualCode;
  const confirm = await request(server.centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.body.pendingId, totpCode: await codeAt(secret) } });
  assert.equal(confirm.status, 200);
  // The confirming code is spent; the next time step's code is still inside the accepted window.
  const loginCode = await codeAt(secret, 30);
  const login = await request(server.centralUrl, 'POST', '/api/login', { body: { username, totpCode: loginCode } });
  assert.equal(login.status, 200, JSON.stringify(login.body));
  return { username, secret, loginCode, ...login.body } as { username: string; secret: string; loginCode: string; token: string; user: any; syncKey: string };
}

describe('central service', () => {
  let server: TestServer;
  before(async () => {
    server = await startServer();
  });
  after(() => server.stop());

  test('version, captcha config and health answer without a token', async () => {
    const version = await request(server.centralUrl, 'GET', '/api/version');
    assert.equal(version.status, 200);
    assert.equal(version.body.version, version.headers.get('x-app-version'));
    assert.deepEqual((await request(server.centralUrl, 'GET', '/api/register/hcaptcha-config')).body, { enabled: false, siteKey: '' });
  });

  // [status word, accepted]: the central profile and the realm's take the same words.
  const presence: [string, boolean][] = [['online', true], ['away', true], ['sleeping', true], ['invisible', true], ['idle', false], ['dnd', false]];
  for (const [status, accepted] of presence) {
    test(`the presence status "${status}" is ${accepted ? 'taken' : 'refused'} by the central service and the realm`, async () => {
      const account = await centralAccount(server);
      const central = await request(server.centralUrl, 'PUT', '/api/profile/me', { token: account.token, body: { status } });
      assert.equal(central.status, accepted ? 200 : 400, JSON.stringify(central.body));
      const member = await registerLocalUser(server, 'presence');
      const realm = await request(server.realmUrl, 'PUT', '/api/profile/me/status', { token: member.token, body: { status } });
      assert.equal(realm.status, accepted ? 200 : 400, JSON.stringify(realm.body));
    });
  }

  test('registration hands out an enrolment QR code, and sign-in gives a central token and sync key', async () => {
    const start = await request(server.centralUrl, 'POST', '/api/register/start', { body: { username: 'qr_check' } });
    assert.match(start.body.qrCode, /^data:image\/png;base64,/);
    assert.match(start.body.manualCode, /^[A-Z2-7]+=*$/);

    const account = await centralAccount(server);
    const payload = JSON.parse(Buffer.from(account.token.split('.')[1], 'base64url').toString());
    assert.equal(payload.type, 'central');
    assert.equal(payload.username, account.username);
    assert.ok(payload.exp > Date.now() / 1000 + 48 * 3600);
    assert.equal(typeof account.syncKey, 'string');
    const { secret, username: _name, loginCode: _code, ...answer } = account;
    assert.ok(!JSON.stringify(answer).includes(secret), 'the sign-in answer never carries the one-time-code secret');
  });

  test('a one-time code works once: the same code cannot sign in twice', async () => {
    const account = await centralAccount(server);
    const reused = await request(server.centralUrl, 'POST', '/api/login', { body: { username: account.username, totpCode: account.loginCode } });
    assert.equal(reused.status, 401);
    assert.equal(reused.body.error, 'Invalid username or 2FA code');
  });

  const badLogins: [string, unknown, number][] = [
    ['unknown user', { username: 'nobody_here', totpCode: '123456' }, 401],
    ['letters in the code', { username: 'nobody_here', totpCode: 'zzzzzz' }, 400],
    ['missing code', { username: 'nobody_here' }, 400],
  ];
  for (const [name, body, status] of badLogins) {
    test(`login refuses ${name}`, async () => {
      assert.equal((await request(server.centralUrl, 'POST', '/api/login', { body })).status, status);
    });
  }

  test('repeated wrong codes lock the account for a while', async () => {
    const account = await centralAccount(server);
    const statuses: number[] = [];
    for (let attempt = 0; attempt < 6; attempt++) {
      statuses.push((await request(server.centralUrl, 'POST', '/api/login', { body: { username: account.username, totpCode: '000000' } })).status);
    }
    assert.deepEqual(statuses, [401, 401, 401, 401, 401, 429]);
    const rightCode = await request(server.centralUrl, 'POST', '/api/login', { body: { username: account.username, totpCode: await codeAt(account.secret, 30) } });
    assert.equal(rightCode.status, 429, 'even the right code waits out the lock');
  });

  test('refresh renews a valid token and refuses a forged one', async () => {
    const account = await centralAccount(server);
    const refreshed = await request(server.centralUrl, 'POST', '/api/login/refresh', { token: account.token });
    assert.equal(refreshed.status, 200);
    assert.equal((await request(server.centralUrl, 'GET', '/api/profile/me', { token: refreshed.body.token })).body.username, account.username);
    const [head, body] = account.token.split('.');
    assert.equal((await request(server.centralUrl, 'POST', '/api/login/refresh', { token: `${head}.${body}.forged` })).status, 401);
  });

  test('the encrypted server list round-trips per account', async () => {
    const account = await centralAccount(server);
    const other = await centralAccount(server);
    assert.deepEqual((await request(server.centralUrl, 'GET', '/api/servers', { token: account.token })).body, { payload: null, iv: null });
    const sync = { payload: Buffer.from('ciphertext').toString('base64'), iv: Buffer.alloc(12, 7).toString('base64') };
    assert.equal((await request(server.centralUrl, 'POST', '/api/servers/sync', { token: account.token, body: sync })).status, 200);
    const list = await request(server.centralUrl, 'GET', '/api/servers', { token: account.token });
    assert.equal(list.body.payload, sync.payload);
    assert.equal((await request(server.centralUrl, 'GET', '/api/servers', { token: other.token })).body.payload, null);
    assert.equal((await request(server.centralUrl, 'POST', '/api/servers/sync', { token: account.token, body: { payload: 'not base64!', iv: 'x' } })).status, 400);
  });

  test('device registration is kept per device id', async () => {
    const account = await centralAccount(server);
    const device = { deviceId: '6f1c2d3e-4b5a-4c7d-8e9f-0a1b2c3d4e5f', deviceName: 'Desktop App', platform: 'desktop', browserName: null };
    const first = await request(server.centralUrl, 'POST', '/api/devices/register', { token: account.token, body: device });
    assert.equal(first.status, 200);
    assert.equal(first.body.device.proofRequiredOnLaunch, false);
    await request(server.centralUrl, 'POST', '/api/devices/register', { token: account.token, body: { ...device, deviceName: 'Renamed' } });
    const list = await request(server.centralUrl, 'GET', '/api/devices', { token: account.token });
    assert.deepEqual(list.body.devices.map((entry: any) => entry.deviceName), ['Renamed']);
  });

  test('a realm accepts a central token only after the central service vouches for it', async () => {
    const account = await centralAccount(server);
    const joined = await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: account.token } });
    assert.equal(joined.status, 200);
    const payload = JSON.parse(Buffer.from(joined.body.token.split('.')[1], 'base64url').toString());
    assert.equal(payload.account_type, 'central');
    assert.equal(joined.body.user.username, account.username);
    const again = await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: account.token } });
    assert.equal(again.body.user.id, joined.body.user.id, 'joining twice keeps one realm account');

    // A token signed with another key, shaped like a central one, is refused by the central service.
    const forged = [account.token.split('.')[0], Buffer.from(JSON.stringify({ sub: '1', username: 'x', type: 'central' })).toString('base64url'), 'sig'].join('.');
    assert.equal((await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: forged } })).status, 401);
  });

  test('invites: the seeded code and new realm invites resolve to the realm; unknown codes are 404', async () => {
    const account = await centralAccount(server);
    const seeded = await request(server.centralUrl, 'GET', '/api/invites/demo-realm');
    assert.equal(seeded.status, 200);
    assert.equal(seeded.body.invite.serverUrl, server.realmUrl);

    const admin = await loginAdmin(server);
    const created = await request(server.realmUrl, 'POST', '/api/invites', { token: admin.token, body: { maxUses: 1 } });
    assert.equal(created.status, 201);
    assert.equal(created.body.published, true);
    const accepted = await request(server.centralUrl, 'POST', `/api/invites/${created.body.code}/accept`, { token: account.token });
    assert.deepEqual([accepted.status, accepted.body.serverUrl], [200, server.realmUrl]);
    const usedUp = await request(server.centralUrl, 'POST', `/api/invites/${created.body.code}/accept`, { token: account.token });
    assert.equal(usedUp.status, 410);

    assert.deepEqual((await request(server.centralUrl, 'GET', '/api/invites/nope-nope')).body, { error: 'Invalid invite code' });
    assert.equal((await request(server.centralUrl, 'GET', '/api/invites/a')).status, 400);
  });

  test('a realm cannot publish an invite for another realm\'s URL', async () => {
    const { generateKeyPairSync, sign } = await import('node:crypto');
    const { privateKey, publicKey } = generateKeyPairSync('ed25519');
    const statement = JSON.stringify({ kind: 'invite:publish', code: 'hijack-code', serverUrl: server.realmUrl, serverName: 'x', issuedAt: Math.floor(Date.now() / 1000) });
    const body = {
      statement,
      publicKey: publicKey.export({ format: 'der', type: 'spki' }).toString('base64'),
      signature: sign(null, Buffer.from(statement), privateKey).toString('base64'),
    };
    assert.equal((await request(server.centralUrl, 'POST', '/api/realm-invites', { body })).status, 403);
    assert.equal((await request(server.centralUrl, 'GET', '/api/invites/hijack-code')).status, 404);
  });

  test('the central socket takes a central token and refuses others', async () => {
    const { connectSocket, closeSockets } = await import('./harness.js');
    const account = await centralAccount(server);
    const socket = await connectSocket(server.centralUrl, account.token);
    assert.ok(socket.connected);
    await assert.rejects(connectSocket(server.centralUrl, 'nonsense'), /Invalid token/);
    await assert.rejects(connectSocket(server.centralUrl, null), /No token/);
    closeSockets();
  });
});

describe('realm trust', () => {
  test('attestation, central grant and realm grant line up for a central member', async () => {
    const server = await startServer();
    try {
      const account = await centralAccount(server);
      const member = (await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: account.token } })).body;
      const identity = (await request(server.realmUrl, 'GET', '/api/server/identity')).body;
      const { attestation } = (await request(server.realmUrl, 'POST', '/api/server/identity/attestation', { body: {} })).body;
      const grant = await request(server.centralUrl, 'POST', '/api/notifications/realm-grants', { token: account.token, body: { realmUrl: server.realmUrl, attestation } });
      assert.equal(grant.status, 200);
      assert.equal(grant.body.grant.realmKeyFingerprint, identity.realmKeyFingerprint);
      assert.equal(grant.body.grant.centralUserId, account.user.id);
      const stored = await request(server.realmUrl, 'POST', '/api/server/notification-grants', {
        token: member.token, body: { grantId: grant.body.grant.id, centralUserId: grant.body.grant.centralUserId, grant: grant.body.grant },
      });
      assert.equal(stored.status, 200);

      const tampered = { ...attestation, statement: attestation.statement.replace(identity.realmInstanceId, 'someone-else') };
      assert.equal((await request(server.centralUrl, 'POST', '/api/notifications/realm-grants', { token: account.token, body: { realmUrl: server.realmUrl, attestation: tampered } })).status, 403);
    } finally {
      await server.stop();
    }
  });
});
