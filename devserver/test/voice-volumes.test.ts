import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { generate } from 'otplib';
import { normaliseVolumes } from '../src/central/voice-volumes.js';
import { registerLocalUser, request, startServer, type TestServer } from './harness.js';

const codeAt = (secret: string, offsetSeconds = 0) => generate({ secret, epoch: Math.floor(Date.now() / 1000) + offsetSeconds });
let accountCounter = 0;

async function centralAccount(server: TestServer): Promise<{ token: string }> {
  const username = `volumes_${process.pid % 1000}_${++accountCounter}`;
  const start = await request(server.centralUrl, 'POST', '/api/register/start', { body: { username, captchaToken: null } });
  const confirm = await request(server.centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.body.pendingId, totpCode: await codeAt(start.body.manualCode) } });
  assert.equal(confirm.status, 200);
  const login = await request(server.centralUrl, 'POST', '/api/login', { body: { username, totpCode: await codeAt(start.body.manualCode, 30) } });
  assert.equal(login.status, 200, JSON.stringify(login.body));
  return login.body;
}

describe('normalising a volume map', () => {
  // [case, input, stored]
  const cases: [string, Record<string, unknown>, Record<string, number>][] = [
    ['keeps whole percentages', { 1: 0, 2: 120, 3: 300 }, { 1: 0, 2: 120, 3: 300 }],
    ['drops the default', { 1: 50, 2: 49.6 }, {}],
    ['rounds', { 1: 12.4, 2: 12.5 }, { 1: 12, 2: 13 }],
    ['clamps', { 1: -20, 2: 301, 3: 1e9 }, { 1: 0, 2: 300, 3: 300 }],
    ['reads numeric text', { 1: '75' }, { 1: 75 }],
    ['drops what is not a number', { 1: 'loud', 2: null, 3: true, 4: {}, 5: '', 6: Number.NaN }, {}],
    ['drops empty keys', { '': 10, '  ': 20 }, {}],
  ];
  for (const [name, input, stored] of cases) test(name, () => assert.deepEqual(normaliseVolumes(input), stored));

  test('keeps at most 5,000 entries', () => {
    const input = Object.fromEntries(Array.from({ length: 6000 }, (_, index) => [String(index + 1), 10]));
    const stored = normaliseVolumes(input);
    assert.equal(Object.keys(stored).length, 5000);
    assert.equal(stored['5000'], 10);
    assert.equal(stored['5001'], undefined);
  });
});

describe('central voice user volumes', () => {
  let server: TestServer;
  before(async () => {
    server = await startServer();
  });
  after(() => server.stop());

  const path = '/api/profile/voice-user-volumes';

  test('an account starts with no volumes, and a stored map comes back normalised', async () => {
    const account = await centralAccount(server);
    assert.deepEqual((await request(server.centralUrl, 'GET', path, { token: account.token })).body, { volumes: {} });
    const put = await request(server.centralUrl, 'PUT', path, { token: account.token, body: { volumes: { 12: 150, 13: 50, 14: 400.2, 15: 'x' } } });
    assert.equal(put.status, 200, JSON.stringify(put.body));
    assert.deepEqual(put.body, { ok: true, volumes: { 12: 150, 14: 300 } });
    assert.deepEqual((await request(server.centralUrl, 'GET', path, { token: account.token })).body, { volumes: { 12: 150, 14: 300 } });

    // A new map replaces the old one; each account has its own.
    await request(server.centralUrl, 'PUT', path, { token: account.token, body: { volumes: { 20: 0 } } });
    assert.deepEqual((await request(server.centralUrl, 'GET', path, { token: account.token })).body, { volumes: { 20: 0 } });
    const other = await centralAccount(server);
    assert.deepEqual((await request(server.centralUrl, 'GET', path, { token: other.token })).body, { volumes: {} });
  });

  // [case, body]
  const bad: [string, unknown][] = [
    ['no volumes', {}],
    ['volumes as a list', { volumes: [1, 2] }],
    ['volumes as text', { volumes: 'loud' }],
    ['volumes as null', { volumes: null }],
  ];
  for (const [name, body] of bad) {
    test(`a request with ${name} is refused with 400 and changes nothing`, async () => {
      const account = await centralAccount(server);
      await request(server.centralUrl, 'PUT', path, { token: account.token, body: { volumes: { 1: 80 } } });
      const answer = await request(server.centralUrl, 'PUT', path, { token: account.token, body });
      assert.equal(answer.status, 400, JSON.stringify(answer.body));
      assert.deepEqual((await request(server.centralUrl, 'GET', path, { token: account.token })).body, { volumes: { 1: 80 } });
    });
  }

  test('a realm token or none is not a central account', async () => {
    const local = await registerLocalUser(server, 'localvol');
    assert.equal((await request(server.centralUrl, 'GET', path, { token: local.token })).status, 401);
    assert.equal((await request(server.centralUrl, 'PUT', path, { body: { volumes: {} } })).status, 401);
  });
});
