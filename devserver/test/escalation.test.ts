import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { closeSockets, connectSocket, emitWithAck, loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

const bit = (n: number) => 2 ** n;
const has = (set: number, flag: number) => (BigInt(set) & BigInt(flag)) !== 0n;
const VIEW_CHANNELS = bit(0);
const SEND_MESSAGES = bit(2);
const MANAGE_MESSAGES = bit(19);
const KICK_MEMBER = bit(29);
const BAN_MEMBER = bit(37);
const MANAGE_CHANNELS = bit(40);
const MANAGE_ROLES = bit(41);
const ADMINISTRATOR = bit(43);

type User = { token: string; user: any; username: string };

describe('ways up the permission ladder', () => {
  let server: TestServer;
  let owner: { token: string; user: any };
  let roles: Record<string, any>;
  let category: any;
  let secret: any;
  let manager: User;

  const call = (method: string, path: string, token: string, body?: unknown) => request(server.realmUrl, method, path, { token, body });
  const giveRoles = async (user: User, ...names: string[]) => {
    const answer = await call('PUT', `/api/admin/users/${user.user.id}/roles`, owner.token, { roleIds: names.map((name) => roles[name].id) });
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
  };
  const roleIdsOf = async (user: User) => ((await call('GET', `/api/profile/${user.user.id}/roles`, owner.token)).body.roleIds as number[]).sort();
  const channelsOf = async (token: string) => (await call('GET', '/api/channels', token)).body as any[];
  const categoryOverwrites = async () => (await call('GET', `/api/categories/${category.id}/permissions`, owner.token)).body.overwrites;

  before(async () => {
    server = await startServer();
    owner = await loginAdmin(server);
    const createRole = async (name: string, permissions: number, position: number) => {
      const answer = await call('POST', '/api/admin/roles', owner.token, { name, permissions, position });
      assert.equal(answer.status, 201, JSON.stringify(answer.body));
    };
    await createRole('Role Manager', MANAGE_ROLES + VIEW_CHANNELS, 15);
    await createRole('Banner', BAN_MEMBER, 5);
    await createRole('Reader', VIEW_CHANNELS, 3);
    roles = Object.fromEntries(((await call('GET', '/api/roles?all=1', owner.token)).body as any[]).map((role) => [role.name, role]));
    category = (await call('GET', '/api/categories', owner.token)).body[0];
    secret = (await call('POST', '/api/channels', owner.token, { name: 'secret', categoryId: category.id })).body;
    const hidden = await call('PUT', `/api/channels/${secret.id}/permissions`, owner.token, {
      overwrites: [{ target_type: 'role', target_id: roles['@everyone'].id, allow: 0, deny: VIEW_CHANNELS }],
    });
    assert.equal(hidden.status, 200);
    manager = await registerLocalUser(server, 'manager');
    await giveRoles(manager, 'Role Manager');
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('a role manager cannot grant themself ADMINISTRATOR through a category overwrite, and the private channel stays hidden', async () => {
    const before = await categoryOverwrites();
    for (const overwrite of [
      { target_type: 'user', target_id: manager.user.id, allow: ADMINISTRATOR, deny: 0 },
      { target_type: 'role', target_id: roles['Role Manager'].id, allow: ADMINISTRATOR, deny: 0 },
      { target_type: 'role', target_id: roles['@everyone'].id, allow: MANAGE_CHANNELS, deny: 0 },
    ]) {
      const answer = await call('PUT', `/api/categories/${category.id}/permissions`, manager.token, { overwrites: [overwrite] });
      assert.equal(answer.status, 403, JSON.stringify(overwrite));
    }
    assert.deepEqual(await categoryOverwrites(), before);
    assert.ok(!(await channelsOf(manager.token)).some((channel) => channel.id === secret.id));
    assert.equal((await call('GET', `/api/messages/${secret.id}`, manager.token)).status, 404);
    assert.equal((await call('PATCH', `/api/channels/${secret.id}`, manager.token, { name: 'public' })).status, 404);
    const plain = await registerLocalUser(server, 'plain');
    assert.ok(!(await channelsOf(plain.token)).some((channel) => channel.id === secret.id), 'the private channel stays private');
  });

  test('an ADMINISTRATOR bit in an overwrite grants nothing, even when the owner wrote it', async () => {
    const member = await registerLocalUser(server, 'overwritten');
    const author = await registerLocalUser(server, 'author');
    const put = await call('PUT', `/api/categories/${category.id}/permissions`, owner.token, {
      overwrites: [{ target_type: 'user', target_id: member.user.id, allow: ADMINISTRATOR, deny: 0 }],
    });
    assert.equal(put.status, 200);
    try {
      const visible = await channelsOf(member.token);
      assert.ok(!visible.some((channel) => channel.id === secret.id));
      const general = visible.find((channel) => channel.name === 'general');
      assert.equal(has(general.effective_permissions, ADMINISTRATOR), false);
      assert.equal(has(general.effective_permissions, MANAGE_MESSAGES), false);
      const authorSocket = await connectSocket(server.realmUrl, author.token);
      const memberSocket = await connectSocket(server.realmUrl, member.token);
      const sent = await emitWithAck(authorSocket, 'message:send', { channelId: general.id, content: 'keep me' });
      const removal = await emitWithAck(memberSocket, 'message:delete', { messageId: sent.message.id });
      assert.deepEqual(removal, { ok: false, error: 'Missing permission: MANAGE_MESSAGES' });
    } finally {
      await call('PUT', `/api/categories/${category.id}/permissions`, owner.token, { overwrites: [] });
    }
  });

  test('an overwrite editor changes only bits they hold and may leave others\' entries as they are', async () => {
    const target = await registerLocalUser(server, 'target');
    const ownerEntry = { target_type: 'role', target_id: roles.Moderator.id, allow: 0, deny: MANAGE_MESSAGES };
    assert.equal((await call('PUT', `/api/categories/${category.id}/permissions`, owner.token, { overwrites: [ownerEntry] })).status, 200);
    try {
      const added = await call('PUT', `/api/categories/${category.id}/permissions`, manager.token, {
        overwrites: [ownerEntry, { target_type: 'user', target_id: target.user.id, allow: 0, deny: SEND_MESSAGES }],
      });
      assert.equal(added.status, 200, JSON.stringify(added.body));
      const dropped = await call('PUT', `/api/categories/${category.id}/permissions`, manager.token, { overwrites: [] });
      assert.equal(dropped.status, 403, 'removing a deny of a right the editor lacks is a change of that right');
      assert.equal((await categoryOverwrites()).length, 2);
    } finally {
      await call('PUT', `/api/categories/${category.id}/permissions`, owner.token, { overwrites: [] });
    }
  });

  test('a channel overwrite may not allow what the editor lacks in that channel', async () => {
    const general = (await channelsOf(manager.token)).find((channel) => channel.name === 'general');
    const answer = await call('PUT', `/api/channels/${general.id}/permissions`, manager.token, {
      overwrites: [{ target_type: 'user', target_id: manager.user.id, allow: MANAGE_MESSAGES, deny: 0 }],
    });
    assert.equal(answer.status, 403);
    assert.deepEqual((await call('GET', `/api/channels/${general.id}/permissions`, owner.token)).body.overwrites, []);
  });

  test('a role manager cannot hand out a role that carries rights they lack, to themself or to others', async () => {
    const other = await registerLocalUser(server, 'other');
    const moderator = await registerLocalUser(server, 'moderator');
    await giveRoles(moderator, 'Moderator');
    const attempts: [User, string[]][] = [
      [manager, ['Role Manager', 'Moderator']],
      [other, ['Moderator']],
      [moderator, []],
    ];
    for (const [user, names] of attempts) {
      const before = await roleIdsOf(user);
      const answer = await call('PUT', `/api/admin/users/${user.user.id}/roles`, manager.token, { roleIds: names.map((name) => roles[name].id) });
      assert.equal(answer.status, 403, `${user.username} ${names}`);
      assert.deepEqual(await roleIdsOf(user), before);
    }
    const me = (await call('GET', '/api/auth/me', manager.token)).body.user;
    assert.equal(has(me.permissions, MANAGE_MESSAGES), false);

    const allowed = await call('PUT', `/api/admin/users/${other.user.id}/roles`, manager.token, { roleIds: [roles.Reader.id] });
    assert.equal(allowed.status, 200, 'a lower role with rights the manager holds can be given');
  });

  // A role manager (position 15) changing the roles of someone holding these roles (or the owner).
  const roleChanges: [string, string[] | 'owner', 'take Reader' | 'give Reader', number][] = [
    ['the owner', 'owner', 'take Reader', 403],
    ['an Admin', ['Admin', 'Reader'], 'take Reader', 403],
    ['an Admin', ['Admin'], 'give Reader', 403],
    ['a fellow Role Manager', ['Role Manager', 'Reader'], 'take Reader', 403],
    ['a plain member', ['Reader'], 'take Reader', 200],
    ['a plain member', [], 'give Reader', 200],
  ];
  for (const [who, held, change, status] of roleChanges) {
    test(`a role manager may ${change === 'take Reader' ? 'take the Reader role from' : 'give the Reader role to'} ${who} only when outranking them: ${status}`, async () => {
      const target = held === 'owner' ? { ...owner, username: 'admin' } : await registerLocalUser(server, 'target');
      await giveRoles(target, ...(held === 'owner' ? ['Reader'] : held));
      const before = await roleIdsOf(target);
      const wanted = change === 'take Reader' ? before.filter((id) => id !== roles.Reader.id) : [...before, roles.Reader.id];
      const answer = await call('PUT', `/api/admin/users/${target.user.id}/roles`, manager.token, { roleIds: wanted });
      assert.equal(answer.status, status, JSON.stringify(answer.body));
      assert.deepEqual(await roleIdsOf(target), status === 200 ? wanted.sort() : before);
    });
  }

  test('a role manager may not preview a role they could not hand out', async () => {
    assert.equal((await call('POST', '/api/roles/view-as', manager.token, { roleId: roles.Moderator.id })).status, 403);
    assert.equal((await call('POST', '/api/roles/view-as', manager.token, { roleId: roles.Admin.id })).status, 403);
    assert.ok(!(await channelsOf(manager.token)).some((channel) => channel.id === secret.id));
    assert.equal((await call('POST', '/api/roles/view-as', manager.token, { roleId: roles.Reader.id })).status, 200);
    await call('DELETE', '/api/roles/view-as', manager.token);
  });
});

describe('kick and ban follow the role hierarchy', () => {
  let server: TestServer;
  let owner: { token: string; user: any; username?: string };
  let roles: Record<string, any>;

  const call = (method: string, path: string, token: string, body?: unknown) => request(server.realmUrl, method, path, { token, body });
  async function memberWith(roleName: string | null): Promise<User> {
    const user = await registerLocalUser(server, (roleName ?? 'plain').toLowerCase().replace(/\W/g, ''));
    if (roleName) {
      const answer = await call('PUT', `/api/admin/users/${user.user.id}/roles`, owner.token, { roleIds: [roles[roleName].id] });
      assert.equal(answer.status, 200);
    }
    return user;
  }
  const isMember = async (userId: number) => ((await call('GET', '/api/users', owner.token)).body as any[]).some((entry) => entry.id === userId);

  before(async () => {
    server = await startServer();
    owner = await loginAdmin(server);
    const banner = await call('POST', '/api/admin/roles', owner.token, { name: 'Banner', permissions: BAN_MEMBER + KICK_MEMBER, position: 5 });
    assert.equal(banner.status, 201);
    roles = Object.fromEntries(((await call('GET', '/api/roles?all=1', owner.token)).body as any[]).map((role) => [role.name, role]));
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  // [actor's role ('owner' for the owner, null for a plain member), target's role, action, status]
  const table: [string | null, string | null, 'kick' | 'ban', number][] = [
    ['Moderator', 'Admin', 'kick', 403],
    ['Moderator', 'Moderator', 'kick', 403],
    ['Moderator', 'owner', 'kick', 403],
    ['Moderator', null, 'kick', 200],
    ['Moderator', 'Banner', 'kick', 200],
    ['Moderator', null, 'ban', 403],
    ['Banner', 'Admin', 'ban', 403],
    ['Banner', 'Moderator', 'ban', 403],
    ['Banner', 'Moderator', 'kick', 403],
    ['Banner', 'Banner', 'ban', 403],
    ['Banner', null, 'ban', 200],
    ['Admin', 'Admin', 'ban', 403],
    ['Admin', 'owner', 'ban', 403],
    ['Admin', 'Moderator', 'ban', 200],
    ['owner', 'Admin', 'kick', 200],
    ['owner', 'Admin', 'ban', 200],
    [null, null, 'kick', 403],
  ];
  for (const [actorRole, targetRole, action, status] of table) {
    test(`${actorRole ?? 'a plain member'} ${action}s ${targetRole ?? 'a plain member'}: ${status}`, async () => {
      const actor = actorRole === 'owner' ? owner : await memberWith(actorRole);
      const target = targetRole === 'owner' ? owner : await memberWith(targetRole);
      const rolesBefore = (await call('GET', `/api/profile/${target.user.id}/roles`, owner.token)).body.roleIds;
      const answer = await call('POST', `/api/admin/users/${target.user.id}/${action}`, actor.token, {});
      assert.equal(answer.status, status, JSON.stringify(answer.body));
      if (status !== 200) {
        assert.ok(await isMember(target.user.id), 'the target is still a member');
        assert.deepEqual((await call('GET', `/api/profile/${target.user.id}/roles`, owner.token)).body.roleIds, rolesBefore);
      } else {
        assert.equal(await isMember(target.user.id), false);
      }
    });
  }

  test('a kicked member comes back with their roles', async () => {
    const moderator = await memberWith('Moderator');
    assert.equal((await call('POST', `/api/admin/users/${moderator.user.id}/kick`, owner.token, { reason: 'cool off' })).status, 200);
    const back = await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: moderator.username, password: 'secret-pass' } });
    assert.equal(back.status, 200);
    assert.deepEqual(back.body.user.roleIds.filter((id: number) => id === roles.Moderator.id), [roles.Moderator.id]);
    assert.ok(has(back.body.user.permissions, MANAGE_MESSAGES));
  });

  test('a ban is listed and can be lifted by a member who may ban, after which the user may sign in again', async () => {
    const banned = await memberWith(null);
    const moderator = await memberWith('Moderator');
    assert.equal((await call('POST', `/api/admin/users/${banned.user.id}/ban`, owner.token)).status, 200);
    const list = (await call('GET', '/api/admin/bans', owner.token)).body as any[];
    assert.ok(list.some((entry) => entry.id === banned.user.id && entry.username === banned.username));
    const login = () => request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: banned.username, password: 'secret-pass' } });
    assert.equal((await login()).status, 403);

    assert.equal((await call('POST', `/api/admin/users/${banned.user.id}/unban`, moderator.token)).status, 403, 'unbanning needs BAN_MEMBER');
    assert.equal((await call('POST', `/api/admin/users/${moderator.user.id}/unban`, owner.token)).status, 404, 'only banned users can be unbanned');
    assert.equal((await call('POST', `/api/admin/users/${banned.user.id}/unban`, owner.token)).status, 200);
    assert.ok(!((await call('GET', '/api/admin/bans', owner.token)).body as any[]).some((entry) => entry.id === banned.user.id));
    assert.equal((await login()).status, 200);
    assert.ok(await isMember(banned.user.id));
  });
});
