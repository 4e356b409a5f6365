import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { FastifyInstance } from 'fastify';
import { MB } from '../src/shared/body-limits.js';
import { createHttpApp } from '../src/shared/http-app.js';
import { loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

const quiet = { info: () => undefined, warn: () => undefined, error: () => undefined };
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

/** A JSON body of about `bytes` bytes. */
const jsonOf = (bytes: number) => JSON.stringify({ text: 'x'.repeat(bytes) });

function multipart(field: string, name: string, type: string, bytes: number): FormData {
  const form = new FormData();
  form.append(field, new Blob([Buffer.concat([PNG_SIGNATURE, Buffer.alloc(bytes - PNG_SIGNATURE.length)])], { type }), name);
  return form;
}

describe('request size limits per route', () => {
  let server: TestServer;
  let member: { token: string };
  let adminToken: string;
  before(async () => {
    server = await startServer();
    member = await registerLocalUser(server, 'sizes');
    adminToken = (await loginAdmin(server)).token;
    // Two different owner settings, so each route is seen to follow its own.
    const set = await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: adminToken, body: { mediaMaxMb: 1, avatarMaxMb: 2 } });
    assert.equal(set.status, 200);
  });
  after(() => server?.stop());

  const cases: Array<[string, () => [string, string, string, RequestInit], number]> = [
    ['a JSON body over 1 MB on an ordinary central route', () => [server.centralUrl, 'PUT', '/api/profile/me', { body: jsonOf(1.2 * MB) }], 413],
    ['a JSON body over 1 MB on an ordinary realm route', () => [server.realmUrl, 'POST', '/api/channels', { body: jsonOf(1.2 * MB) }], 413],
    ['a chat file over the realm\'s media limit', () => [server.realmUrl, 'POST', '/api/uploads/chat', { body: multipart('file', 'big.bin', 'application/octet-stream', 1.5 * MB) }], 413],
    ['a chat file within it', () => [server.realmUrl, 'POST', '/api/uploads/chat', { body: multipart('file', 'small.bin', 'application/octet-stream', 0.5 * MB) }], 201],
    ['an avatar of the same size, within the realm\'s picture limit', () => [server.realmUrl, 'POST', '/api/profile/me/avatar', { body: multipart('file', 'me.png', 'image/png', 1.5 * MB) }], 200],
    ['an avatar over the picture limit', () => [server.realmUrl, 'POST', '/api/profile/me/avatar', { body: multipart('file', 'me.png', 'image/png', 2.5 * MB) }], 413],
  ];
  for (const [name, build, expected] of cases) {
    test(name, async () => {
      const [base, method, path, init] = build();
      const headers: Record<string, string> = { authorization: `Bearer ${member.token}` };
      if (typeof init.body === 'string') headers['content-type'] = 'application/json';
      const answer = await fetch(base + path, { method, headers, ...init });
      const body = await answer.json();
      assert.equal(answer.status, expected, JSON.stringify(body));
      if (expected === 413) assert.equal(typeof body.error, 'string');
    });
  }

  test('the limit follows the realm\'s setting when the owner changes it', async () => {
    const form = () => multipart('file', 'big.bin', 'application/octet-stream', 1.5 * MB);
    const send = () => fetch(`${server.realmUrl}/api/uploads/chat`, { method: 'POST', headers: { authorization: `Bearer ${member.token}` }, body: form() });
    assert.equal((await send()).status, 413);
    assert.equal((await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: adminToken, body: { mediaMaxMb: 2 } })).status, 200);
    assert.equal((await send()).status, 201);
  });
});

describe('a route named in the table takes its limit when it is registered', () => {
  let app: FastifyInstance;
  before(async () => {
    app = await createHttpApp({
      logger: quiet,
      allowedOrigins: () => [],
      bodyLimits: [{ method: 'PUT', url: '/api/personal-notes/:id', bodyBytes: 10 * MB }],
    });
    // Registered after the app was made, as a route built later would be.
    app.put('/api/personal-notes/:id', async () => ({ ok: true }));
    app.put('/api/other/:id', async () => ({ ok: true }));
    await app.ready();
  });
  after(() => app?.close());

  const put = (url: string, bytes: number) => app.inject({ method: 'PUT', url, headers: { 'content-type': 'application/json' }, payload: jsonOf(bytes) });
  for (const [url, bytes, expected] of [
    ['/api/personal-notes/1', 5 * MB, 200],
    ['/api/personal-notes/1', 11 * MB, 413],
    ['/api/other/1', 5 * MB, 413],
    ['/api/other/1', 0.5 * MB, 200],
  ] as const) {
    test(`${bytes / MB} MB to ${url}: ${expected}`, async () => {
      assert.equal((await put(url, bytes)).statusCode, expected);
    });
  }
});
