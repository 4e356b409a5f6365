import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';
import { APNG, GIF_ANIMATED, GIF_STILL, PNG } from './image-fixtures.js';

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
    const upload = (token: string, name: string) => {
      const form = new FormData();
      form.append('type', 'stickers');
      form.append('name', name);
      form.append('file', new Blob([new Uint8Array(PNG)], { type: 'image/png' }), `${name}.png`);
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
    const uploadTo = (path: string, name: string) => {
      const form = new FormData();
      form.append('name', name);
      form.append('file', new Blob([new Uint8Array(GIF_ANIMATED)], { type: 'image/gif' }), 'picture.gif');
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

describe('realm pictures and their records', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let botId: number;
  const storedFiles = () => readdirSync(join(server.dataDir, 'uploads', 'server'), { withFileTypes: true }).filter((entry) => entry.isFile()).length;
  const upload = (path: string, bytes: Buffer | string, declared: string, fields: Record<string, string> = {}, field = 'file') => {
    const form = new FormData();
    for (const [key, value] of Object.entries(fields)) form.append(key, value);
    form.append(field, new Blob([typeof bytes === 'string' ? bytes : new Uint8Array(bytes)], { type: declared }), 'picture');
    return request(server.realmUrl, 'POST', path, { token: admin.token, rawBody: form });
  };

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    // One file exists from the start, so the folder can be counted.
    assert.equal((await upload('/api/admin/server-banner', PNG, 'image/png')).status, 200);
    botId = (await request(server.realmUrl, 'POST', '/api/bots', { token: admin.token, body: { username: 'picture_bot' } })).body.bot?.id;
    botId ??= ((await request(server.realmUrl, 'GET', '/api/bots', { token: admin.token })).body.bots as any[]).find((bot) => bot.username === 'picture_bot').id;
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  const svg = '<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"/>';
  // [what, path, bytes, declared type, extra fields, multipart field, status]
  const pictures: [string, string, Buffer | string, string, Record<string, string>, string, number][] = [
    ['an SVG declared as PNG for the icon', '/api/admin/server-icon', svg, 'image/png', {}, 'file', 400],
    ['an SVG declared as PNG for the banner', '/api/admin/server-banner', svg, 'image/png', {}, 'file', 400],
    ['a PNG for the icon', '/api/admin/server-icon', PNG, 'image/png', {}, 'file', 200],
    ['an SVG declared as PNG for an emote', '/api/expressions/emotes', svg, 'image/png', { name: 'sneaky' }, 'file', 400],
    ['a still PNG for an animated emote', '/api/expressions/anim-emotes', PNG, 'image/png', { name: 'still' }, 'file', 400],
    ['a still GIF for an animated sticker', '/api/expressions/anim-stickers', GIF_STILL, 'image/gif', { name: 'still' }, 'file', 400],
    ['an animated GIF for an animated emote', '/api/expressions/anim-emotes', GIF_ANIMATED, 'image/gif', { name: 'party' }, 'file', 201],
    ['an APNG for an animated sticker', '/api/expressions/anim-stickers', APNG, 'image/png', { name: 'dance' }, 'file', 201],
    ['an SVG declared as PNG for a sticker', '/api/expressions/stickers', svg, 'image/png', { name: 'sneaky' }, 'file', 400],
  ];
  for (const [what, path, bytes, declared, fields, field, status] of pictures) {
    test(`${what}: ${status}, and a refused file is not kept`, async () => {
      const before = storedFiles();
      const answer = await upload(path, bytes, declared, fields, field);
      assert.equal(answer.status, status, JSON.stringify(answer.body));
      assert.equal(storedFiles(), before + (status === 400 ? 0 : 1));
    });
  }

  test("a bot's pictures are checked by their bytes too", async () => {
    for (const field of ['avatar', 'banner']) {
      assert.equal((await upload(`/api/bots/${botId}/${field}`, svg, 'image/png', {}, field)).status, 400, field);
      assert.equal((await upload(`/api/bots/${botId}/${field}`, PNG, 'image/png', {}, field)).status, 200, field);
    }
  });

  // Inputs that once failed with 500 and left a row or a file behind: [what, act, status, check].
  const orphans: [string, () => Promise<number>, number, () => Promise<void>][] = [
    ['a new role in a role category that does not exist', async () => {
      return (await request(server.realmUrl, 'POST', '/api/admin/roles', { token: admin.token, body: { name: 'Lost', categoryId: 999999 } })).status;
    }, 400, async () => {
      assert.ok(!((await request(server.realmUrl, 'GET', '/api/admin/roles', { token: admin.token })).body as any[]).some((role) => role.name === 'Lost'));
    }],
    ['a role moved into a role category that does not exist', async () => {
      const role = (await request(server.realmUrl, 'POST', '/api/admin/roles', { token: admin.token, body: { name: 'Homed' } })).body;
      return (await request(server.realmUrl, 'PUT', `/api/admin/roles/${role.id}`, { token: admin.token, body: { categoryId: 999999 } })).status;
    }, 400, async () => {
      const role = ((await request(server.realmUrl, 'GET', '/api/admin/roles', { token: admin.token })).body as any[]).find((entry) => entry.name === 'Homed');
      assert.equal(role.category_id, null);
    }],
    ["the file of a deleted emote", async () => {
      const made = (await upload('/api/expressions/emotes', PNG, 'image/png', { name: 'gone' })).body;
      assert.equal((await request(server.realmUrl, 'DELETE', `/api/expressions/${made.id}`, { token: admin.token })).status, 200);
      return (await fetch(server.realmUrl + made.file_url)).status;
    }, 404, async () => undefined],
    ['two uploads of an emote with the same name at once', async () => {
      const before = storedFiles();
      const answers = await Promise.all([1, 2].map(() => upload('/api/expressions/emotes', PNG, 'image/png', { name: 'twin' })));
      assert.deepEqual(answers.map((answer) => answer.status).sort(), [201, 409]);
      assert.equal(storedFiles(), before + 1, "the loser's file is not kept");
      return 409;
    }, 409, async () => {
      const listed = ((await request(server.realmUrl, 'GET', '/api/expressions', { token: admin.token })).body as any[]).filter((entry) => entry.name === 'twin');
      assert.equal(listed.length, 1);
    }],
  ];
  for (const [what, act, status, check] of orphans) {
    test(`${what} answers ${status} and leaves nothing behind`, async () => {
      assert.equal(await act(), status);
      await check();
    });
  }
});
