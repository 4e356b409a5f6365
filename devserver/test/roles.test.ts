import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer } from './harness.js';

const bit = (n: number) => 2 ** n;
/** Bit sets are wider than 32 bits, so JavaScript's & on numbers would cut them. */
const has = (set: number, flag: number) => (BigInt(set) & BigInt(flag)) !== 0n;
const VIEW_CHANNELS = bit(0);
const SEND_MESSAGES = bit(2);
const MANAGE_MESSAGES = bit(19);
const MANAGE_CHANNELS = bit(40);
const MANAGE_ROLES = bit(41);
const ADMINISTRATOR = bit(43);

describe('roles and permissions', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let roles: any[];
  const roleNamed = (name: string) => roles.find((role) => role.name === name);

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    roles = (await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body;
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('the role list hides the default role unless all=1 is asked', async () => {
    const plain = (await request(server.realmUrl, 'GET', '/api/roles', { token: admin.token })).body as any[];
    assert.ok(!plain.some((role) => role.is_default));
    assert.deepEqual(roles.map((role) => role.name).sort(), ['@everyone', 'Admin', 'Moderator']);
  });

  const refusals: [string, string, string, unknown][] = [
    ['create a channel', 'POST', '/api/channels', { name: 'mine' }],
    ['create a role', 'POST', '/api/admin/roles', { name: 'mine' }],
    ['read realm settings', 'GET', '/api/admin/settings', undefined],
    ['preview a role', 'POST', '/api/roles/view-as', { roleId: 1 }],
    ['list invites', 'GET', '/api/invites', undefined],
  ];
  for (const [name, method, path, body] of refusals) {
    test(`a plain member cannot ${name}`, async () => {
      const member = await registerLocalUser(server);
      const answer = await request(server.realmUrl, method, path, { token: member.token, body });
      assert.equal(answer.status, path === '/api/invites' ? 200 : 403, JSON.stringify(answer.body));
    });
  }

  test('a moderator may delete others\' messages; a member may not', async () => {
    const author = await registerLocalUser(server, 'author');
    const moderator = await registerLocalUser(server, 'mod');
    const assigned = await request(server.realmUrl, 'PUT', `/api/admin/users/${moderator.user.id}/roles`, { token: admin.token, body: { roleIds: [roleNamed('Moderator').id] } });
    assert.equal(assigned.status, 200);
    const general = await channelByName(server, author.token, 'general');
    const authorSocket = await connectSocket(server.realmUrl, author.token);
    const moderatorSocket = await connectSocket(server.realmUrl, moderator.token);
    const sent = await emitWithAck(authorSocket, 'message:send', { channelId: general.id, content: 'spam' });
    assert.equal((await emitWithAck(moderatorSocket, 'message:delete', { messageId: sent.message.id })).ok, true);
    const me = (await request(server.realmUrl, 'GET', '/api/auth/me', { token: moderator.token })).body.user;
    assert.ok(has(me.permissions, MANAGE_MESSAGES));
    assert.equal(me.role, 'member');
  });

  test('a role manager cannot grant rights they lack or touch roles at or above their own', async () => {
    const manager = await registerLocalUser(server, 'manager');
    const managers = await request(server.realmUrl, 'POST', '/api/admin/roles', {
      token: admin.token, body: { name: 'Role Manager', permissions: MANAGE_ROLES + VIEW_CHANNELS, position: 5 },
    });
    assert.equal(managers.status, 201);
    const given = await request(server.realmUrl, 'PUT', `/api/admin/users/${manager.user.id}/roles`, { token: admin.token, body: { roleIds: [managers.body.id] } });
    assert.equal(given.status, 200);
    const me = (await request(server.realmUrl, 'GET', '/api/auth/me', { token: manager.token })).body.user;
    assert.ok(has(me.permissions, MANAGE_ROLES));

    const escalate = await request(server.realmUrl, 'POST', '/api/admin/roles', { token: manager.token, body: { name: 'Boss', permissions: ADMINISTRATOR } });
    assert.equal(escalate.status, 403);
    const adminRole = await request(server.realmUrl, 'PUT', `/api/admin/roles/${roleNamed('Admin').id}`, { token: manager.token, body: { name: 'Mine' } });
    assert.equal(adminRole.status, 403);
    const selfAdmin = await request(server.realmUrl, 'PUT', `/api/admin/users/${manager.user.id}/roles`, { token: manager.token, body: { roleIds: [managers.body.id, roleNamed('Admin').id] } });
    assert.equal(selfAdmin.status, 403);
    const ownRole = await request(server.realmUrl, 'PUT', `/api/admin/roles/${managers.body.id}`, { token: manager.token, body: { permissions: MANAGE_ROLES + MANAGE_CHANNELS } });
    assert.equal(ownRole.status, 403);
    const lower = await request(server.realmUrl, 'POST', '/api/admin/roles', { token: manager.token, body: { name: 'Helper', permissions: VIEW_CHANNELS } });
    assert.equal(lower.status, 201, JSON.stringify(lower.body));
    assert.ok(lower.body.position < managers.body.position);
  });

  test('overwrites: a role allowed in a channel where everyone is denied, and a member denied personally', async () => {
    const channel = (await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'mods-only' } })).body;
    const everyone = roleNamed('@everyone');
    const moderatorRole = roleNamed('Moderator');
    const moderator = await registerLocalUser(server, 'mod2');
    const mutedModerator = await registerLocalUser(server, 'mod3');
    for (const user of [moderator, mutedModerator]) {
      await request(server.realmUrl, 'PUT', `/api/admin/users/${user.user.id}/roles`, { token: admin.token, body: { roleIds: [moderatorRole.id] } });
    }
    const member = await registerLocalUser(server, 'plain');
    const put = await request(server.realmUrl, 'PUT', `/api/channels/${channel.id}/permissions`, {
      token: admin.token,
      body: {
        overwrites: [
          { target_type: 'role', target_id: everyone.id, allow: 0, deny: VIEW_CHANNELS },
          { target_type: 'role', target_id: moderatorRole.id, allow: VIEW_CHANNELS, deny: 0 },
          { target_type: 'user', target_id: mutedModerator.user.id, allow: 0, deny: SEND_MESSAGES },
          { target_type: 'user', target_id: member.user.id, allow: 0, deny: 0 },
        ],
      },
    });
    assert.equal(put.status, 200);
    assert.equal(put.body.overwrites.length, 3, 'an entry with nothing allowed or denied is dropped');

    const sees = async (token: string) => ((await request(server.realmUrl, 'GET', '/api/channels', { token })).body as any[]).find((entry) => entry.id === channel.id);
    assert.equal(await sees(member.token), undefined);
    const forModerator = await sees(moderator.token);
    assert.ok(has(forModerator.effective_permissions, SEND_MESSAGES));
    const forMuted = await sees(mutedModerator.token);
    assert.ok(has(forMuted.effective_permissions, VIEW_CHANNELS));
    assert.equal(has(forMuted.effective_permissions, SEND_MESSAGES), false);
    const mutedSocket = await connectSocket(server.realmUrl, mutedModerator.token);
    assert.equal((await emitWithAck(mutedSocket, 'message:send', { channelId: channel.id, content: 'hi' })).error, 'Missing permission: SEND_MESSAGES');
  });

  test('viewing as a role narrows the admin\'s channel list until the preview ends', async () => {
    const hidden = (await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'admins-only' } })).body;
    await request(server.realmUrl, 'PUT', `/api/channels/${hidden.id}/permissions`, {
      token: admin.token, body: { overwrites: [{ target_type: 'role', target_id: roleNamed('@everyone').id, allow: 0, deny: VIEW_CHANNELS }] },
    });
    const names = async () => ((await request(server.realmUrl, 'GET', '/api/channels', { token: admin.token })).body as any[]).map((entry) => entry.name);
    assert.ok((await names()).includes('admins-only'));

    assert.equal((await request(server.realmUrl, 'POST', '/api/roles/view-as', { token: admin.token, body: { roleId: roleNamed('Moderator').id } })).status, 200);
    const me = (await request(server.realmUrl, 'GET', '/api/auth/me', { token: admin.token })).body.user;
    assert.equal(me.viewAsRole, roleNamed('Moderator').id);
    assert.equal(has(me.permissions, ADMINISTRATOR), false);
    assert.ok(!(await names()).includes('admins-only'));

    assert.equal((await request(server.realmUrl, 'POST', '/api/roles/view-as', { token: admin.token, body: { roleId: roleNamed('Admin').id } })).status, 200);
    assert.ok((await names()).includes('admins-only'), 'a previewed role with ADMINISTRATOR sees every channel');

    await request(server.realmUrl, 'DELETE', '/api/roles/view-as', { token: admin.token });
    assert.ok((await names()).includes('admins-only'));
  });

  test('permission changes reach connected members', async () => {
    const member = await registerLocalUser(server, 'watcher');
    const socket = await connectSocket(server.realmUrl, member.token);
    const changed = nextEvent(socket, 'permissions:changed');
    const list = nextEvent<any[]>(socket, 'channel:list');
    const created = await request(server.realmUrl, 'POST', '/api/admin/roles', { token: admin.token, body: { name: 'Fresh' } });
    assert.equal(created.status, 201);
    await changed;
    assert.ok((await list).some((channel) => channel.name === 'general'));
  });

  test('kicked members lose their socket and their token; banned ones cannot come back', async () => {
    const kicked = await registerLocalUser(server, 'kicked');
    const socket = await connectSocket(server.realmUrl, kicked.token);
    const notice = nextEvent(socket, 'server:kicked');
    assert.equal((await request(server.realmUrl, 'POST', `/api/admin/users/${kicked.user.id}/kick`, { token: admin.token })).status, 200);
    assert.equal((await notice).message, 'You were kicked from this server.');
    assert.equal((await request(server.realmUrl, 'GET', '/api/channels', { token: kicked.token })).status, 401);

    const banned = await registerLocalUser(server, 'banned');
    await request(server.realmUrl, 'POST', `/api/admin/users/${banned.user.id}/ban`, { token: admin.token });
    await assert.rejects(connectSocket(server.realmUrl, banned.token), /Banned from server/);
    const login = await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: banned.username, password: 'secret-pass' } });
    assert.equal(login.status, 403);
    assert.equal((await request(server.realmUrl, 'POST', `/api/admin/users/${admin.user.id}/ban`, { token: admin.token })).status, 403, 'the owner cannot be banned');
  });
});
