import assert from 'node:assert/strict';
import { createHash, generateKeyPairSync, randomBytes, sign, type KeyObject } from 'node:crypto';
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

/** A software authenticator with one ES256 key, speaking what a browser's WebAuthn calls hand back. */
function softwareAuthenticator(origin: string) {
  const { privateKey, publicKey } = generateKeyPairSync('ec', { namedCurve: 'P-256' });
  const credentialId = randomBytes(16);
  const rpIdHash = createHash('sha256').update(new URL(origin).hostname).digest();
  const b64 = (bytes: Buffer) => bytes.toString('base64url');
  const clientData = (type: string, challenge: string) => Buffer.from(JSON.stringify({ type, challenge, origin, crossOrigin: false }));
  const jwk = publicKey.export({ format: 'jwk' });
  // COSE EC2 key {1: 2, 3: -7, -1: 1, -2: x, -3: y} and a "none" attestation object, in CBOR.
  const coseKey = Buffer.concat([
    Buffer.from([0xa5, 0x01, 0x02, 0x03, 0x26, 0x20, 0x01, 0x21, 0x58, 0x20]), Buffer.from(jwk.x!, 'base64url'),
    Buffer.from([0x22, 0x58, 0x20]), Buffer.from(jwk.y!, 'base64url'),
  ]);
  const counter = (value: number) => Buffer.from([0, 0, 0, value]);
  return {
    id: b64(credentialId),
    register(challenge: string) {
      const authData = Buffer.concat([rpIdHash, Buffer.from([0x41]), counter(0), Buffer.alloc(16), Buffer.from([0, credentialId.length]), credentialId, coseKey]);
      const attestation = Buffer.concat([
        Buffer.from([0xa3, 0x63]), Buffer.from('fmt'), Buffer.from([0x64]), Buffer.from('none'),
        Buffer.from([0x67]), Buffer.from('attStmt'), Buffer.from([0xa0]),
        Buffer.from([0x68]), Buffer.from('authData'), Buffer.from([0x59, authData.length >> 8, authData.length & 0xff]), authData,
      ]);
      return { id: b64(credentialId), rawId: b64(credentialId), type: 'public-key', clientExtensionResults: {}, response: { clientDataJSON: b64(clientData('webauthn.create', challenge)), attestationObject: b64(attestation), transports: [] } };
    },
    answer(challenge: string, signCount: number) {
      const authData = Buffer.concat([rpIdHash, Buffer.from([0x01]), counter(signCount)]);
      const data = clientData('webauthn.get', challenge);
      const signature = sign('sha256', Buffer.concat([authData, createHash('sha256').update(data).digest()]), privateKey as KeyObject);
      return { id: b64(credentialId), rawId: b64(credentialId), type: 'public-key', clientExtensionResults: {}, response: { clientDataJSON: b64(data), authenticatorData: b64(authData), signature: b64(signature) } };
    },
  };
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

  test('each sign-in keeps its own challenge: asking for options again does not break one in progress', async () => {
    const username = `signer_${process.pid % 1000}`;
    const signerToken = await centralToken(server, username);
    const authenticator = softwareAuthenticator(PAGE);
    const registration = await request(server.centralUrl, 'GET', '/api/security/webauthn/register-options', { token: signerToken, headers: { origin: PAGE } });
    const registered = await request(server.centralUrl, 'POST', '/api/security/webauthn/register-verify', { token: signerToken, headers: { origin: PAGE }, body: { credential: authenticator.register(registration.body.challenge), name: 'Soft key' } });
    assert.equal(registered.status, 200, JSON.stringify(registered.body));

    const options = () => request(server.centralUrl, 'POST', '/api/security/webauthn/login-options', { body: { username }, headers: { origin: PAGE } });
    const verify = (credential: unknown) => request(server.centralUrl, 'POST', '/api/security/webauthn/login-verify', { body: { username, credential }, headers: { origin: PAGE } });
    const mine = (await options()).body;
    assert.deepEqual(mine.allowCredentials.map((entry: any) => entry.id), [authenticator.id]);
    const stranger = (await options()).body;
    assert.notEqual(stranger.challenge, mine.challenge);

    const answer = authenticator.answer(mine.challenge, 1);
    const signedIn = await verify(answer);
    assert.equal(signedIn.status, 200, JSON.stringify(signedIn.body));
    assert.equal(typeof signedIn.body.token, 'string');
    assert.equal((await verify(answer)).status, 401, 'a challenge is answered once');
    assert.equal((await verify(authenticator.answer('never-handed-out', 2))).status, 401);
    assert.equal((await verify(authenticator.answer(stranger.challenge, 3))).status, 200, 'the other ceremony is still there too');
  });
});
