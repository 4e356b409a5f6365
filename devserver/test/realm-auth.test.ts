import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

describe('realm sign-in with local accounts', () => {
  let server: TestServer;
  before(async () => {
    server = await startServer();
  });
  after(() => server.stop());

  test('server info describes a mixed realm open for registration', async () => {
    const { status, body, headers } = await request(server.realmUrl, 'GET', '/api/server');
    assert.equal(status, 200);
    assert.equal(body.name, 'Wrenhold Demo Realm');
    assert.equal(body.mode, 'mixed');
    assert.equal(body.registrationOpen, true);
    assert.ok(headers.get('x-app-version'));
  });

  test('register, log in and read me with the returned token', async () => {
    const { token, user, username } = await registerLocalUser(server);
    assert.equal(user.username, username);
    assert.equal(user.accountType, 'local');
    assert.equal(user.isOwner, false);

    const login = await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username, password: 'secret-pass' } });
    assert.equal(login.status, 200);
    const payload = JSON.parse(Buffer.from(login.body.token.split('.')[1], 'base64url').toString());
    assert.equal(payload.account_type, 'local');
    assert.equal(payload.username, username);

    const me = await request(server.realmUrl, 'GET', '/api/auth/me', { token });
    assert.equal(me.status, 200);
    assert.equal(me.body.user.id, user.id);
    assert.equal(typeof me.body.token, 'string');
  });

  test('the demo admin signs in with the password printed at first start and owns the realm', async () => {
    assert.ok(server.adminPassword, 'first start prints the admin password');
    const { user } = await loginAdmin(server);
    assert.equal(user.isOwner, true);
    assert.equal(user.role, 'admin');
    const needs = await request(server.realmUrl, 'GET', '/api/auth/needs-admin');
    assert.deepEqual(needs.body, { needsAdmin: false });
  });

  test('the admin password is not stored in the clear', async () => {
    const { readFileSync, readdirSync } = await import('node:fs');
    const { join } = await import('node:path');
    for (const name of readdirSync(server.dataDir)) {
      if (name === 'uploads') continue;
      assert.ok(!readFileSync(join(server.dataDir, name)).includes(server.adminPassword!), `${name} holds the password`);
    }
  });

  const badRegistrations: [string, unknown, RegExp][] = [
    ['short name', { username: 'ab', password: 'secret-pass' }, /3-32 characters/],
    ['bad characters', { username: 'bad name!', password: 'secret-pass' }, /letters, numbers, and underscores/],
    ['short password', { username: 'fine_name', password: '123' }, /at least 6 characters/],
    ['missing password', { username: 'fine_name' }, /password/],
    ['number as name', { username: 12345, password: 'secret-pass' }, /username/],
  ];
  for (const [name, body, message] of badRegistrations) {
    test(`registration refuses ${name} with 400`, async () => {
      const answer = await request(server.realmUrl, 'POST', '/api/auth/register', { body });
      assert.equal(answer.status, 400);
      assert.match(answer.body.error, message);
    });
  }

  test('a taken name, a wrong password and bad tokens are refused with the texts clients act on', async () => {
    const { username } = await registerLocalUser(server);
    assert.equal((await request(server.realmUrl, 'POST', '/api/auth/register', { body: { username: username.toUpperCase(), password: 'secret-pass' } })).status, 409);
    const wrong = await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username, password: 'not-the-pass' } });
    assert.equal(wrong.status, 401);
    assert.equal(wrong.body.error, 'Invalid username or password');
    assert.deepEqual((await request(server.realmUrl, 'GET', '/api/auth/me')).body, { error: 'no token' });
    assert.deepEqual((await request(server.realmUrl, 'GET', '/api/auth/me', { token: 'a.b.c' })).body, { error: 'invalid token' });
  });

  test("a bot's name is taken: the realm's own bot and one an administrator made, in any case", async () => {
    const admin = await loginAdmin(server);
    assert.equal((await request(server.realmUrl, 'POST', '/api/bots', { token: admin.token, body: { username: 'helper_bot' } })).status, 201);
    for (const username of ['echo', 'ECHO', 'helper_bot', 'Helper_Bot']) {
      const answer = await request(server.realmUrl, 'POST', '/api/auth/register', { body: { username, password: 'secret-pass' } });
      assert.equal(answer.status, 409, username);
    }
  });

  test('ten wrong passwords in a row lock the name for a while, even for the right password', async () => {
    const { username } = await registerLocalUser(server);
    const statuses: number[] = [];
    for (let attempt = 0; attempt < 11; attempt++) {
      statuses.push((await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username, password: `wrong-${attempt}` } })).status);
    }
    assert.deepEqual(statuses, [...Array(10).fill(401), 429]);
    assert.equal((await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username, password: 'secret-pass' } })).status, 429);
  });

  test('a member who left loses access with the token they had', async () => {
    const { token } = await registerLocalUser(server);
    assert.equal((await request(server.realmUrl, 'POST', '/api/auth/leave', { token })).status, 200);
    const me = await request(server.realmUrl, 'GET', '/api/auth/me', { token });
    assert.equal(me.status, 401);
    assert.equal(me.body.error, 'account not found');
  });
});

describe('claiming an ownerless realm', () => {
  let server: TestServer;
  before(async () => {
    server = await startServer({ admin: false });
  });
  after(() => server.stop());

  test('only the printed setup token makes the caller owner, and only once', async () => {
    assert.ok(server.ownerSetupToken);
    assert.equal(server.adminPassword, null);
    assert.deepEqual((await request(server.realmUrl, 'GET', '/api/auth/needs-admin')).body, { needsAdmin: true });

    const first = await registerLocalUser(server);
    const second = await registerLocalUser(server);
    const wrong = await request(server.realmUrl, 'POST', '/api/auth/claim-admin', { token: first.token, body: { token: 'guess' } });
    assert.equal(wrong.status, 403);
    assert.equal((await request(server.realmUrl, 'POST', '/api/auth/claim-admin', { body: { token: server.ownerSetupToken } })).status, 401);

    const claimed = await request(server.realmUrl, 'POST', '/api/auth/claim-admin', { token: first.token, body: { token: server.ownerSetupToken } });
    assert.equal(claimed.status, 200);
    assert.equal(claimed.body.user.isOwner, true);
    assert.deepEqual((await request(server.realmUrl, 'GET', '/api/auth/needs-admin')).body, { needsAdmin: false });

    const again = await request(server.realmUrl, 'POST', '/api/auth/claim-admin', { token: second.token, body: { token: server.ownerSetupToken } });
    assert.equal(again.status, 409);
    const channels = await request(server.realmUrl, 'POST', '/api/channels', { token: claimed.body.token, body: { name: 'owners-only' } });
    assert.equal(channels.status, 201);
  });
});

describe('restarting on an existing data folder', () => {
  test('keeps accounts, prints no new secrets and serves the same realm identity', async () => {
    const first = await startServer();
    const { username } = await registerLocalUser(first);
    const identity = (await request(first.realmUrl, 'GET', '/api/server/identity')).body;
    await first.stop({ keepData: true });

    const second = await startServer({ dataDir: first.dataDir });
    try {
      assert.equal(second.adminPassword, null);
      assert.equal(second.ownerSetupToken, null);
      assert.equal((await request(second.realmUrl, 'POST', '/api/auth/login', { body: { username, password: 'secret-pass' } })).status, 200);
      assert.deepEqual((await request(second.realmUrl, 'GET', '/api/server/identity')).body, identity);
      const invite = await request(second.centralUrl, 'GET', '/api/invites/demo-realm');
      assert.equal(invite.body.invite.serverUrl, second.realmUrl, 'invites follow the realm to its new port');
      const { statSync } = await import('node:fs');
      for (const name of ['realm-secret', 'central-secret', 'realm-identity.json', 'realm.sqlite', 'central.sqlite']) {
        assert.equal(statSync(`${second.dataDir}/${name}`).mode & 0o777, 0o600, name);
      }
    } finally {
      await second.stop();
    }
  });
});
