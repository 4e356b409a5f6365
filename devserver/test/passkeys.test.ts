import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { generate } from 'otplib';
import { request, startServer, TestServer } from './harness.js';

const PAGE = 'http://localhost:5173';

async function centralToken(server: TestServer, username: string): Promise<string> {
  const start = await request(server.centralUrl, 'POST', '/api/register/start', { body: { username } });
  const secret: string = start.body.manualCode;
  const now = Math.floor(Date.now() / 1000);
  await request(server.centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.body.pendingId, totpCode: await generate({ secret, epoch: now }) } });
  const login = await request(server.centralUrl, 'POST', '/api/login', { body: { username, totpCode: await generate({ secret, epoch: now + 30 }) } });
  assert.equal(login.status, 200, JSON.stringify(login.body));
  return login.body.token;
}

describe('passkeys of central accounts', () => {
  let server: TestServer;
  let token: string;
  before(async () => {
    server = await startServer();
    token = await centralToken(server, `keys_${process.pid % 1000}`);
  });
  after(() => server.stop());

  test('registration options are bound to an admitted page on localhost or https', async () => {
    const fromPage = await request(server.centralUrl, 'GET', '/api/security/webauthn/register-options', { token, headers: { origin: PAGE } });
    assert.equal(fromPage.status, 200);
    assert.equal(fromPage.body.rp.id, 'localhost');
    assert.equal(typeof fromPage.body.challenge, 'string');

    for (const origin of ['http://evil.invalid', 'http://127.0.0.1:5173']) {
      const refused = await request(server.centralUrl, 'GET', '/api/security/webauthn/register-options', { token, headers: { origin } });
      assert.equal(refused.status, 403, origin);
    }
    assert.equal((await request(server.centralUrl, 'GET', '/api/security/webauthn/register-options', { headers: { origin: PAGE } })).status, 401);
  });

  test('sign-in options name no credentials for an account without passkeys or an unknown name', async () => {
    for (const username of [`keys_${process.pid % 1000}`, 'nobody_at_all']) {
      const options = await request(server.centralUrl, 'POST', '/api/security/webauthn/login-options', { body: { username }, headers: { origin: PAGE } });
      assert.equal(options.status, 200);
      assert.deepEqual(options.body.allowCredentials, []);
    }
    const verify = await request(server.centralUrl, 'POST', '/api/security/webauthn/login-verify', { body: { username: 'nobody_at_all', credential: { id: 'x' } }, headers: { origin: PAGE } });
    assert.equal(verify.status, 401);
  });

  test('a hosted registration flow opens only with its secret and reports to its own account', async () => {
    const start = await request(server.centralUrl, 'POST', '/api/security/webauthn/desktop/register/start', { token, body: { name: 'Desk key' } });
    assert.equal(start.status, 200);
    const { flowId, url } = start.body;
    const secret = new URL(url, 'http://x').searchParams.get('secret');
    assert.match(url, new RegExp(`^/webauthn/register/${flowId}\\?secret=`));

    const wrong = await request(server.centralUrl, 'POST', '/api/security/webauthn/desktop/register-options', { body: { flowId, flowSecret: 'guess' }, headers: { origin: PAGE } });
    assert.equal(wrong.status, 403);
    const right = await request(server.centralUrl, 'POST', '/api/security/webauthn/desktop/register-options', { body: { flowId, flowSecret: secret }, headers: { origin: PAGE } });
    assert.equal(right.status, 200);

    const status = (bearer: string) => request(server.centralUrl, 'GET', `/api/security/webauthn/desktop/register/${flowId}/status`, { token: bearer });
    assert.deepEqual((await status(token)).body, { status: 'pending' });
    const stranger = await centralToken(server, `other_${process.pid % 1000}`);
    assert.equal((await status(stranger)).status, 404);

    const fail = await request(server.centralUrl, 'POST', '/api/security/webauthn/desktop/register-fail', { body: { flowId, flowSecret: secret, error: 'NotAllowedError' } });
    assert.equal(fail.status, 200);
    assert.deepEqual((await status(token)).body, { status: 'failed', error: 'NotAllowedError' });
    // A finished flow cannot be reopened with its secret.
    const again = await request(server.centralUrl, 'POST', '/api/security/webauthn/desktop/register-options', { body: { flowId, flowSecret: secret }, headers: { origin: PAGE } });
    assert.equal(again.status, 403);
  });
});
