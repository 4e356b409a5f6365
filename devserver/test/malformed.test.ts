import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import Database from 'better-sqlite3';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

/** A digest of every row of every table, to show that refused requests changed nothing. */
function databaseDigest(path: string): string {
  const db = new Database(path, { readonly: true, fileMustExist: true });
  try {
    const hash = createHash('sha256');
    const tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name").all() as { name: string }[];
    for (const { name } of tables) {
      hash.update(name);
      for (const row of db.prepare(`SELECT * FROM "${name}" ORDER BY rowid`).all()) hash.update(JSON.stringify(row));
    }
    return hash.digest('hex');
  } finally {
    db.close();
  }
}

describe('malformed requests', () => {
  let server: TestServer;
  before(async () => {
    server = await startServer({ quiet: false });
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('200 malformed requests are refused with JSON errors and leave the server up and both databases unchanged', async () => {
    const admin = await loginAdmin(server);
    const member = await registerLocalUser(server, 'victim');
    const intruder = await registerLocalUser(server, 'intruder');
    const general = await channelByName(server, admin.token, 'general');
    const adminSocket = await connectSocket(server.realmUrl, admin.token);
    const adminMessage = (await emitWithAck(adminSocket, 'message:send', { channelId: general.id, content: 'do not touch' })).message;
    const intruderSocket = await connectSocket(server.realmUrl, intruder.token);

    const realmDb = join(server.dataDir, 'realm.sqlite');
    const centralDb = join(server.dataDir, 'central.sqlite');
    const before = [databaseDigest(realmDb), databaseDigest(centralDb)];

    const realm = server.realmUrl;
    const central = server.centralUrl;
    const json = { 'content-type': 'application/json' };
    type Case = [string, string, string, Parameters<typeof request>[3]];
    const cases: Case[] = [
      [realm, 'POST', '/api/auth/register', { rawBody: '{"username":', headers: json }],
      [realm, 'POST', '/api/auth/register', { rawBody: 'null', headers: json }],
      [realm, 'POST', '/api/auth/register', { rawBody: '[]', headers: json }],
      [realm, 'POST', '/api/auth/register', { body: { username: ['a'], password: {} } }],
      [realm, 'POST', '/api/auth/register', { body: { username: "x'; DROP TABLE users; --", password: 'secret-pass' } }],
      [realm, 'POST', '/api/auth/login', { body: { username: "admin' OR '1'='1", password: "' OR '1'='1" } }],
      [realm, 'POST', '/api/auth/login', { body: { username: 'admin', password: 12 } }],
      [realm, 'POST', '/api/auth/login', { rawBody: 'username=admin', headers: { 'content-type': 'application/x-www-form-urlencoded' } }],
      [realm, 'POST', '/api/auth/central', { body: { token: 42 } }],
      [realm, 'POST', '/api/auth/claim-admin', { token: member.token, body: { token: 'guess' } }],
      [realm, 'GET', '/api/channels', {}],
      [realm, 'GET', '/api/channels', { token: 'Bearer nonsense' }],
      [realm, 'POST', '/api/channels', { token: member.token, body: { name: 'not-allowed' } }],
      [realm, 'POST', '/api/channels', { token: admin.token, body: { name: '' } }],
      [realm, 'POST', '/api/channels', { token: admin.token, body: { name: 'x', type: 'dungeon' } }],
      [realm, 'POST', '/api/channels', { token: admin.token, body: { name: 'x', categoryId: 99999 } }],
      [realm, 'PATCH', `/api/channels/${general.id}`, { token: member.token, body: { name: 'renamed' } }],
      [realm, 'PATCH', `/api/channels/${general.id}`, { token: admin.token, body: { position: -5 } }],
      [realm, 'PATCH', '/api/channels/abc', { token: admin.token, body: { name: 'x' } }],
      [realm, 'DELETE', `/api/channels/${general.id}`, { token: member.token }],
      [realm, 'DELETE', '/api/channels/0', { token: admin.token }],
      [realm, 'PUT', `/api/channels/${general.id}/permissions`, { token: member.token, body: { overwrites: [] } }],
      [realm, 'PUT', `/api/channels/${general.id}/permissions`, { token: admin.token, body: { overwrites: [{ target_type: 'role', target_id: 424242, allow: 1, deny: 0 }] } }],
      [realm, 'PUT', `/api/channels/${general.id}/permissions`, { token: admin.token, body: { overwrites: [{ target_type: 'group', target_id: 1, allow: 1, deny: 0 }] } }],
      [realm, 'PUT', `/api/channels/${general.id}/permissions`, { token: admin.token, body: { overwrites: [{ target_type: 'role', target_id: 1, allow: -1, deny: 0 }] } }],
      [realm, 'PATCH', `/api/channels/${general.id}/settings`, { token: admin.token, body: { bitrate: 1 } }],
      [realm, 'PATCH', `/api/channels/${general.id}/prefs`, { token: member.token, body: { lastReadAt: 'yesterday' } }],
      [realm, 'POST', `/api/channels/${general.id}/pins`, { token: member.token, body: { messageId: adminMessage.id } }],
      [realm, 'POST', `/api/channels/${general.id}/pins`, { token: admin.token, body: { messageId: 'first' } }],
      [realm, 'POST', '/api/categories', { token: member.token, body: { name: 'cat' } }],
      [realm, 'PATCH', '/api/categories/99999', { token: admin.token, body: { name: 'cat' } }],
      [realm, 'GET', `/api/messages/${general.id}?limit=-1`, { token: member.token }],
      [realm, 'GET', `/api/messages/${general.id}/search?limit=1000`, { token: member.token }],
      [realm, 'GET', '/api/messages/99999', { token: member.token }],
      [realm, 'POST', '/api/admin/roles', { token: member.token, body: { name: 'boss', permissions: 8796093022208 } }],
      [realm, 'POST', '/api/admin/roles', { token: admin.token, body: { name: 'x', permissions: 2 ** 60 } }],
      [realm, 'PUT', `/api/admin/users/${intruder.user.id}/roles`, { token: member.token, body: { roleIds: [3] } }],
      [realm, 'PUT', `/api/admin/users/${intruder.user.id}/roles`, { token: admin.token, body: { roleIds: 'all' } }],
      [realm, 'POST', `/api/admin/users/${admin.user.id}/kick`, { token: member.token }],
      [realm, 'POST', '/api/roles/view-as', { token: member.token, body: { roleId: 1 } }],
      [realm, 'PUT', '/api/admin/settings', { token: member.token, body: { name: 'pwned' } }],
      [realm, 'PUT', '/api/admin/settings', { token: admin.token, body: { mediaMaxMb: 100000 } }],
      [realm, 'PUT', '/api/profile/me/status', { token: member.token, body: { status: 'asleep' } }],
      [realm, 'POST', '/api/profile/me/avatar-url', { token: member.token, body: { url: 'javascript:alert(1)' } }],
      [realm, 'POST', '/api/threads', { token: member.token, body: { channelId: general.id, messageId: 99999, name: 't' } }],
      [realm, 'POST', '/api/threads', { token: member.token, body: { channelId: general.id } }],
      [realm, 'DELETE', '/api/invites/demo-realm', { token: member.token }],
      [realm, 'POST', '/api/invites', { token: member.token, body: { maxUses: -3 } }],
      [realm, 'POST', '/api/uploads/chat', { token: member.token, body: { file: 'not multipart' } }],
      [realm, 'GET', '/api/embeds?url=file:///etc/passwd', { token: member.token }],
      [realm, 'GET', '/uploads/chat/..%2F..%2Frealm.sqlite', {}],
      [realm, 'POST', '/api/server/notification-grants', { token: member.token, body: { grantId: 'g', centralUserId: 1, grant: {} } }],
      [central, 'POST', '/api/login', { rawBody: '{{{', headers: json }],
      [central, 'POST', '/api/login', { body: { username: 'admin', totpCode: '12345678901234567890123456789012345678901234567890123456789012345' } }],
      [central, 'POST', '/api/register/start', { body: { username: 'a b' } }],
      [central, 'POST', '/api/register/confirm', { body: { pendingId: 'not-a-uuid', totpCode: '123456' } }],
      [central, 'POST', '/api/register/confirm', { body: { pendingId: '6f1c2d3e-4b5a-4c7d-8e9f-0a1b2c3d4e5f', totpCode: '123456' } }],
      [central, 'POST', '/api/servers/sync', { body: { payload: 'AAAA', iv: 'AAAAAAAAAAAAAAAA' } }],
      [central, 'POST', '/api/devices/register', { token: 'forged.token.value', body: {} }],
      [central, 'GET', '/api/profile/me', { token: admin.token }],
      [central, 'POST', '/api/invites/demo-realm/accept', {}],
      [central, 'POST', '/api/realm-invites', { body: { statement: '{}', publicKey: 'AAAA', signature: 'AAAA' } }],
      [central, 'POST', '/api/notifications/realm-grants', { body: { realmUrl: 'http://10.0.0.1/', attestation: {} } }],
    ];

    const socketCases: [string, unknown][] = [
      ['message:send', { channelId: general.id }],
      ['message:send', { channelId: general.id, content: 'x', replyToId: 'abc' }],
      ['message:send', { channelId: general.id, content: 'x', scheduled_at: 1 }],
      ['message:send', { channelId: general.id, content: 'x', scheduled_at: 99999999999 }],
      ['message:edit', { messageId: adminMessage.id, content: 'hijacked' }],
      ['message:delete', { messageId: adminMessage.id }],
      ['message:react', { messageId: adminMessage.id }],
      ['channel:join', 'general'],
      ['typing:start', null],
    ];

    let sent = 0;
    for (let round = 0; sent < 200; round++) {
      for (const [base, method, path, options] of cases) {
        if (sent >= 200) break;
        const answer = await request(base, method, path, options);
        sent++;
        assert.ok(answer.status >= 400 && answer.status < 500, `${method} ${path} answered ${answer.status}`);
        assert.equal(typeof answer.body?.error, 'string', `${method} ${path} gave no JSON error`);
      }
      for (const [event, payload] of socketCases) {
        const answer = await emitWithAck(intruderSocket, event, payload);
        assert.equal(answer.ok, false, `${event} was accepted`);
      }
      assert.ok(round < 10, 'bounded');
    }

    assert.ok(server.isRunning(), 'the server process is still running');
    assert.equal((await request(server.realmUrl, 'GET', '/api/server')).status, 200);
    assert.equal((await request(server.centralUrl, 'GET', '/api/version')).status, 200);
    assert.ok(intruderSocket.connected);
    assert.deepEqual([databaseDigest(realmDb), databaseDigest(centralDb)], before);
    assert.doesNotMatch(server.output(), /Internal server error|unhandled/);
  });

  test('nothing the server prints contains a token or password it handed out', async () => {
    const user = await registerLocalUser(server, 'logcheck');
    await request(server.realmUrl, 'GET', '/api/auth/me', { token: user.token });
    // The request line is written after the answer goes out, so give it a moment to arrive.
    for (let wait = 0; wait < 40 && !/GET \/api\/auth\/me 200/.test(server.output()); wait++) await new Promise((resolve) => setTimeout(resolve, 50));
    const output = server.output();
    assert.match(output, /GET \/api\/auth\/me 200/, 'requests are logged');
    assert.ok(!output.includes(user.token));
    assert.ok(!output.includes(user.token.split('.')[2]), 'not even the signature part');
    assert.ok(!output.includes('secret-pass'));
  });
});
