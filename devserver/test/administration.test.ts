import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

describe('realm administration', () => {
  let server: TestServer;
  let admin: { token: string; user: any };

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('the owner renames the realm; the change is audited with its before and after', async () => {
    const saved = await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: admin.token, body: { name: 'Renamed Realm', maxEmotes: 7 } });
    assert.equal(saved.status, 200, JSON.stringify(saved.body));
    assert.equal(saved.body.name, 'Renamed Realm');
    assert.equal(saved.body.maxEmotes, 7);
    assert.equal((await request(server.realmUrl, 'GET', '/api/server')).body.name, 'Renamed Realm');
    const log = await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=SERVER_UPDATE', { token: admin.token });
    assert.equal(log.status, 200);
    const entry = log.body.logs[0];
    assert.equal(entry.moderator_id, admin.user.id);
    assert.deepEqual(entry.details.changes.name, { before: 'Wrenhold Demo Realm', after: 'Renamed Realm' });
    assert.equal(log.body.users[admin.user.id].username, 'admin');
  });

  test('settings out of their bounds are refused and nothing changes', async () => {
    for (const body of [{ maxEmotes: 501 }, { theaterUploadMaxMb: 20000 }, { name: 'x' }, { mediaMaxMb: 0 }]) {
      const answer = await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: admin.token, body });
      assert.equal(answer.status, 400, JSON.stringify(body));
    }
    const settings = (await request(server.realmUrl, 'GET', '/api/admin/settings', { token: admin.token })).body;
    assert.equal(settings.maxEmotes, 7);
    assert.equal(settings.theaterUploadHardMaxMb, 10240);
  });

  test('a filtered word refuses a member\'s message and edit, whole words only, in any case', async () => {
    const saved = await request(server.realmUrl, 'PUT', '/api/moderation/settings', {
      token: admin.token, body: { banned_words: [' darn ', '', 'Darn', 'heck'], default_slowmode: 0 },
    });
    assert.equal(saved.status, 200);
    assert.deepEqual(saved.body.banned_words, ['darn', 'heck']);
    const member = await registerLocalUser(server, 'filtered');
    const general = await channelByName(server, member.token, 'general');
    const socket = await connectSocket(server.realmUrl, member.token);
    const cases: [string, boolean][] = [
      ['well DARN it', false],
      ['what the heck!', false],
      ['darnation is fine', true],
      ['all good here', true],
    ];
    for (const [content, accepted] of cases) {
      const answer = await emitWithAck(socket, 'message:send', { channelId: general.id, content });
      assert.equal(answer.ok, accepted, content);
      if (!accepted) assert.match(answer.error, /not allowed/);
    }
    const history = (await request(server.realmUrl, 'GET', `/api/messages/${general.id}?limit=50`, { token: member.token })).body as any[];
    assert.ok(!history.some((message) => /darn it|heck/i.test(message.content)));
    const clean = await emitWithAck(socket, 'message:send', { channelId: general.id, content: 'fine words' });
    const edited = await emitWithAck(socket, 'message:edit', { messageId: clean.message.id, content: 'heck words' });
    assert.equal(edited.ok, false);
    await request(server.realmUrl, 'PUT', '/api/moderation/settings', { token: admin.token, body: { banned_words: [], default_slowmode: 0 } });
  });

  test('the default slow mode applies to text channels made afterwards', async () => {
    await request(server.realmUrl, 'PUT', '/api/moderation/settings', { token: admin.token, body: { banned_words: [], default_slowmode: 30 } });
    const text = await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'slow-one' } });
    const voice = await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'talk', type: 'voice' } });
    assert.equal(text.body.slowmode, 30);
    assert.equal(voice.body.slowmode, 0);
    assert.equal((await request(server.realmUrl, 'PUT', '/api/moderation/settings', { token: admin.token, body: { banned_words: [], default_slowmode: 3601 } })).status, 400);
    await request(server.realmUrl, 'PUT', '/api/moderation/settings', { token: admin.token, body: { banned_words: [], default_slowmode: 0 } });
  });

  test('invites: a channel-bound invite lists with its names, links on the realm\'s own address, and is audited', async () => {
    const general = await channelByName(server, admin.token, 'general');
    const created = await request(server.realmUrl, 'POST', '/api/invites', { token: admin.token, body: { channelId: general.id, maxUses: 5, expiresIn: 604800 } });
    assert.equal(created.status, 201, JSON.stringify(created.body));
    assert.equal(created.body.directUrl, `${server.realmUrl}/invite/${created.body.code}`);
    assert.ok(!/^wrenhold:/.test(created.body.directUrl));
    const listed = (await request(server.realmUrl, 'GET', '/api/invites', { token: admin.token })).body.find((invite: any) => invite.code === created.body.code);
    assert.equal(listed.channel_name, 'general');
    assert.equal(listed.creator_username, 'admin');
    assert.equal(listed.max_uses, 5);
    assert.equal(listed.current_uses, 0);
    const demo = (await request(server.realmUrl, 'GET', '/api/invites', { token: admin.token })).body.find((invite: any) => invite.code === 'demo-realm');
    assert.equal(demo.max_uses, 0);
    const page = await request(server.realmUrl, 'GET', `/invite/${created.body.code}`);
    assert.equal(page.status, 200);
    assert.equal(page.body.serverUrl, server.realmUrl);
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/invites/${created.body.code}`, { token: admin.token })).status, 200);
    assert.equal((await request(server.realmUrl, 'GET', `/invite/${created.body.code}`)).status, 404);
    const log = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=INVITE_CREATE,INVITE_DELETE', { token: admin.token })).body;
    assert.deepEqual(log.logs.map((entry: any) => entry.action_type), ['INVITE_DELETE', 'INVITE_CREATE']);
    assert.ok(log.logs.every((entry: any) => entry.target_id === created.body.code));
  });

  test('audit log pages with a cursor and filters by actor; retention is the owner\'s alone', async () => {
    const firstPage = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?limit=2', { token: admin.token })).body;
    assert.equal(firstPage.logs.length, 2);
    assert.ok(firstPage.total > 2);
    const second = (await request(server.realmUrl, 'GET', `/api/moderation/audit-log?limit=2&cursor=${firstPage.cursor}`, { token: admin.token })).body;
    assert.ok(second.logs[0].id < firstPage.logs[1].id);
    const nobody = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?actor_id=999999', { token: admin.token })).body;
    assert.equal(nobody.total, 0);
    assert.equal((await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=DROP%20TABLE', { token: admin.token })).status, 400);
    assert.equal((await request(server.realmUrl, 'PUT', '/api/moderation/audit-log/retention', { token: admin.token, body: { retention_days: 45 } })).status, 400);
    const kept = await request(server.realmUrl, 'PUT', '/api/moderation/audit-log/retention', { token: admin.token, body: { retention_days: 90 } });
    assert.equal(kept.status, 200);
    assert.equal((await request(server.realmUrl, 'GET', '/api/moderation/audit-log/retention', { token: admin.token })).body.retention_days, 90);
  });

  test('joins and channel overwrite changes are audited with their targets', async () => {
    const joined = await registerLocalUser(server, 'joiner');
    const joins = (await request(server.realmUrl, 'GET', `/api/moderation/audit-log?action_types=MEMBER_JOIN&actor_id=${joined.user.id}`, { token: admin.token })).body;
    assert.equal(joins.total, 1);
    const channel = (await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'audited' } })).body;
    const everyone = ((await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body as any[]).find((role) => role.is_default);
    const put = (overwrites: unknown[]) => request(server.realmUrl, 'PUT', `/api/channels/${channel.id}/permissions`, { token: admin.token, body: { overwrites } });
    await put([{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 4 }]);
    await put([{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 5 }]);
    await put([{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 5 }]);
    await put([]);
    const log = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=CHANNEL_OVERWRITE_CREATE,CHANNEL_OVERWRITE_UPDATE,CHANNEL_OVERWRITE_DELETE', { token: admin.token })).body;
    const mine = log.logs.filter((entry: any) => entry.target_id === String(channel.id)).reverse();
    assert.deepEqual(mine.map((entry: any) => [entry.action_type, entry.details.before, entry.details.after]), [
      ['CHANNEL_OVERWRITE_CREATE', null, { allow: 0, deny: 4 }],
      ['CHANNEL_OVERWRITE_UPDATE', { allow: 0, deny: 4 }, { allow: 0, deny: 5 }],
      ['CHANNEL_OVERWRITE_DELETE', { allow: 0, deny: 5 }, null],
    ]);
    assert.ok(mine.every((entry: any) => entry.details.target === `role:${everyone.id}`));
  });

  test('expressions: uploads count against their type\'s limit; a member without the right is refused', async () => {
    await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: admin.token, body: { maxStickers: 1 } });
    const png = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
    const upload = (token: string, name: string) => {
      const form = new FormData();
      form.append('type', 'stickers');
      form.append('name', name);
      form.append('file', new Blob([png], { type: 'image/png' }), `${name}.png`);
      return request(server.realmUrl, 'POST', '/api/expressions', { token, rawBody: form });
    };
    const member = await registerLocalUser(server, 'stickerless');
    assert.equal((await upload(member.token, 'sneaky')).status, 403);
    const first = await upload(admin.token, 'wave');
    assert.equal(first.status, 201, JSON.stringify(first.body));
    assert.equal(first.body.absolute_url, `${server.realmUrl}${first.body.file_url}`);
    assert.equal((await upload(admin.token, 'second')).status, 409);
    const manifest = (await request(server.realmUrl, 'GET', '/api/expressions/manifest', { token: member.token })).body;
    assert.deepEqual(manifest.stickers.map((entry: any) => entry.name), ['wave']);
    const anonymous = await request(server.realmUrl, 'GET', '/api/expressions/manifest');
    assert.equal(anonymous.status, 200, 'clients ask for manifests without credentials');
    assert.deepEqual(anonymous.body, manifest);
    assert.equal((await request(server.realmUrl, 'GET', '/api/expressions/limits', { token: member.token })).body.maxStickers, 1);
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/expressions/${first.body.id}`, { token: member.token })).status, 403);
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/expressions/${first.body.id}`, { token: admin.token })).status, 200);
    assert.equal((await request(server.realmUrl, 'GET', '/api/expressions', { token: admin.token })).body.length, 0);
  });

  test('expressions: the kind may be named by the path; an unknown kind in the path is refused', async () => {
    const png = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
    const uploadTo = (path: string, name: string) => {
      const form = new FormData();
      form.append('name', name);
      form.append('file', new Blob([png], { type: 'image/png' }), 'picture.png');
      return request(server.realmUrl, 'POST', path, { token: admin.token, rawBody: form });
    };
    const made = await uploadTo('/api/expressions/anim-emotes', 'party');
    assert.equal(made.status, 201, JSON.stringify(made.body));
    assert.equal(made.body.type, 'anim-emotes');
    assert.equal((await uploadTo('/api/expressions/banners', 'nope')).status, 400);
    const listed = (await request(server.realmUrl, 'GET', '/api/expressions', { token: admin.token })).body;
    assert.deepEqual(listed.map((entry: any) => [entry.type, entry.name]), [['anim-emotes', 'party']]);
    await request(server.realmUrl, 'DELETE', `/api/expressions/${made.body.id}`, { token: admin.token });
  });
});
