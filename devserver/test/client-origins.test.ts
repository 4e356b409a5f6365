import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startServer, TestServer } from './harness.js';

const TEST_CLIENT_ORIGIN = 'http://127.0.0.1:45999';

describe('origins and headers of the web client', () => {
  let server: TestServer;
  before(async () => {
    process.env.WRENHOLD_ALLOWED_ORIGINS = `${TEST_CLIENT_ORIGIN}, not an origin ,ftp://files.example`;
    try {
      server = await startServer();
    } finally {
      delete process.env.WRENHOLD_ALLOWED_ORIGINS;
    }
  });
  after(() => server?.stop());

  const preflight = (url: string, origin: string, headers: string) =>
    fetch(url, { method: 'OPTIONS', headers: { origin, 'access-control-request-method': 'POST', 'access-control-request-headers': headers } });

  test('the desktop shell may send its client header with a token to both services', async () => {
    for (const url of [`${server.centralUrl}/api/login/refresh`, `${server.realmUrl}/api/auth/central`]) {
      const answer = await preflight(url, 'wrenhold://app', 'authorization,content-type,x-wrenhold-client');
      assert.equal(answer.headers.get('access-control-allow-origin'), 'wrenhold://app');
      const allowed = (answer.headers.get('access-control-allow-headers') ?? '').toLowerCase().split(',').map((name) => name.trim());
      for (const header of ['authorization', 'content-type', 'x-wrenhold-client']) assert.ok(allowed.includes(header), `${url} admits ${header}`);
    }
  });

  test('an origin named in WRENHOLD_ALLOWED_ORIGINS is admitted; malformed entries are not', async () => {
    const admitted = await preflight(`${server.centralUrl}/api/login`, TEST_CLIENT_ORIGIN, 'content-type');
    assert.equal(admitted.headers.get('access-control-allow-origin'), TEST_CLIENT_ORIGIN);
    for (const origin of ['ftp://files.example', 'http://127.0.0.1:46000']) {
      const refused = await preflight(`${server.centralUrl}/api/login`, origin, 'content-type');
      assert.equal(refused.headers.get('access-control-allow-origin'), null, origin);
    }
  });

  test('the web client may send its one-time code and upload size headers, and read Retry-After, on both services', async () => {
    const headers = ['x-totp-code', 'x-wrenhold-file-size', 'x-wrenhold-bypass-upload-limit'];
    for (const url of [`${server.centralUrl}/api/login`, `${server.realmUrl}/api/uploads/chat`]) {
      const answer = await preflight(url, 'wrenhold://app', headers.join(','));
      const allowed = (answer.headers.get('access-control-allow-headers') ?? '').toLowerCase().split(',').map((name) => name.trim());
      for (const header of headers) assert.ok(allowed.includes(header), `${url} admits ${header}`);
    }
    for (const url of [`${server.centralUrl}/api/profile/me`, `${server.realmUrl}/api/server`]) {
      const answer = await fetch(url, { headers: { origin: 'wrenhold://app' } });
      const exposed = (answer.headers.get('access-control-expose-headers') ?? '').toLowerCase().split(',').map((name) => name.trim());
      assert.ok(exposed.includes('retry-after'), url);
    }
  });
});
