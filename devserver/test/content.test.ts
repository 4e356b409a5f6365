import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Socket } from 'socket.io-client';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer } from './harness.js';
import { PNG } from './image-fixtures.js';

function upload(server: TestServer, token: string, name: string, type: string, bytes: Buffer | string, channelId?: number) {
  const form = new FormData();
  if (channelId !== undefined) form.append('channelId', String(channelId));
  form.append('file', new Blob([typeof bytes === 'string' ? bytes : new Uint8Array(bytes)], { type }), name);
  return request(server.realmUrl, 'POST', '/api/uploads/chat', { token, rawBody: form });
}

describe('uploads, threads, pins, prefs and embeds', () => {
  let server: TestServer;
  let member: { token: string; user: any };
  let socket: Socket;
  let general: any;

  before(async () => {
    server = await startServer();
    member = await registerLocalUser(server, 'poster');
    general = await channelByName(server, member.token, 'general');
    socket = await connectSocket(server.realmUrl, member.token);
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('an uploaded image is stored, served back byte for byte and usable as an attachment', async () => {
    const png = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex');
    const uploaded = await upload(server, member.token, 'cat.png', 'image/png', png, general.id);
    assert.equal(uploaded.status, 201, JSON.stringify(uploaded.body));
    assert.match(uploaded.body.url, /^\/uploads\/chat\/[A-Za-z0-9_-]+\.png$/);
    assert.deepEqual([uploaded.body.mime, uploaded.body.size], ['image/png', png.length]);

    const served = await fetch(server.realmUrl + uploaded.body.url);
    assert.equal(served.headers.get('content-type'), 'image/png');
    assert.deepEqual(Buffer.from(await served.arrayBuffer()), png);

    const sent = await emitWithAck(socket, 'message:send', { channelId: general.id, content: '', attachments: [{ url: uploaded.body.url, mime: 'text/html', size: 1 }] });
    assert.equal(sent.ok, true, sent.error);
    assert.deepEqual(sent.message.attachments, [{ url: uploaded.body.url, mime: 'image/png', size: png.length, thumbnailUrl: null, name: 'cat.png' }], 'type, size and name come from the upload record');
    assert.equal(sent.message.attachment_url, uploaded.body.url);
  });

  test('active content is served as a download, never inline from the realm origin', async () => {
    const uploaded = await upload(server, member.token, 'page.html', 'text/html', '<script>alert(1)</script>');
    assert.equal(uploaded.status, 201);
    const served = await fetch(server.realmUrl + uploaded.body.url);
    assert.equal(served.headers.get('content-type'), 'application/octet-stream');
    assert.match(served.headers.get('content-disposition') ?? '', /^attachment/);
    assert.equal(served.headers.get('x-content-type-options'), 'nosniff');
  });

  test('avatars and the server icon take images only and land in their own folders', async () => {
    const png = Buffer.from('89504e470d0a1a0a', 'hex');
    const form = (name: string, type: string, bytes: Buffer | string) => {
      const data = new FormData();
      data.append('file', new Blob([typeof bytes === 'string' ? bytes : new Uint8Array(bytes)], { type }), name);
      return data;
    };
    const avatar = await request(server.realmUrl, 'POST', '/api/profile/me/avatar', { token: member.token, rawBody: form('me.png', 'image/png', png) });
    assert.equal(avatar.status, 200);
    assert.match(avatar.body.avatar, /^\/uploads\/avatars\//);
    assert.equal((await fetch(server.realmUrl + avatar.body.avatar)).status, 200);
    const notImage = await request(server.realmUrl, 'POST', '/api/profile/me/avatar', { token: member.token, rawBody: form('me.svg', 'image/svg+xml', '<svg/>') });
    assert.equal(notImage.status, 400);

    assert.equal((await request(server.realmUrl, 'POST', '/api/admin/server-icon', { token: member.token, rawBody: form('i.png', 'image/png', png) })).status, 403);
    const admin = await loginAdmin(server);
    const icon = await request(server.realmUrl, 'POST', '/api/admin/server-icon', { token: admin.token, rawBody: form('i.png', 'image/png', PNG) });
    assert.equal(icon.status, 200);
    assert.equal((await request(server.realmUrl, 'GET', '/api/server')).body.serverIcon, icon.body.serverIcon);
    const chatPath = icon.body.serverIcon.replace('/uploads/server/', '/uploads/chat/');
    assert.equal((await fetch(server.realmUrl + chatPath)).status, 404, 'a file is served only from its own folder');
  });

  test('someone else\'s upload cannot be attached, and a missing file is 404', async () => {
    const other = await registerLocalUser(server, 'other');
    const uploaded = await upload(server, other.token, 'theirs.txt', 'text/plain', 'theirs');
    const answer = await emitWithAck(socket, 'message:send', { channelId: general.id, content: 'look', attachments: [{ url: uploaded.body.url }] });
    assert.equal(answer.error, 'Attachment is not an upload of yours');
    assert.equal((await request(server.realmUrl, 'GET', '/uploads/chat/AAAAAAAAAAAAAAAAAAAAAAAA.png')).status, 404);
  });

  test('uploads over the realm\'s size limit are refused with 413 and not kept', async () => {
    const admin = await loginAdmin(server);
    assert.equal((await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: admin.token, body: { mediaMaxMb: 1 } })).status, 200);
    const tooBig = await upload(server, member.token, 'big.bin', 'application/octet-stream', Buffer.alloc(1024 * 1024 + 10));
    assert.equal(tooBig.status, 413);
    assert.equal(tooBig.body.error, 'File too large. Max upload size exceeded.');
    await request(server.realmUrl, 'PUT', '/api/admin/settings', { token: admin.token, body: { mediaMaxMb: 50 } });
    const { readdirSync } = await import('node:fs');
    assert.ok(!readdirSync(`${server.dataDir}/uploads/chat`).some((name) => name.endsWith('.bin')));
  });

  test('a thread on a message takes its own messages and pages them', async () => {
    const parent = await emitWithAck(socket, 'message:send', { channelId: general.id, content: 'thread starter' });
    const created = await request(server.realmUrl, 'POST', '/api/threads', { token: member.token, body: { channelId: general.id, messageId: parent.message.id, name: 'Side talk' } });
    assert.equal(created.status, 201);
    await emitWithAck(socket, 'thread:join', created.body.id);
    const inThread = await emitWithAck(socket, 'message:send', { channelId: general.id, threadId: created.body.id, content: 'in the thread' });
    assert.equal(inThread.message.thread_id, created.body.id);

    const threadPage = await request(server.realmUrl, 'GET', `/api/threads/${created.body.id}/messages`, { token: member.token });
    assert.deepEqual(threadPage.body.map((message: any) => message.content), ['in the thread']);
    const channelPage = await request(server.realmUrl, 'GET', `/api/messages/${general.id}`, { token: member.token });
    assert.ok(!channelPage.body.some((message: any) => message.content === 'in the thread'), 'thread messages stay out of the channel');
    const listed = await request(server.realmUrl, 'GET', `/api/threads?channelId=${general.id}`, { token: member.token });
    assert.equal(listed.body[0].name, 'Side talk');

    const archived = await request(server.realmUrl, 'POST', `/api/threads/${created.body.id}/archive`, { token: member.token });
    assert.equal(archived.body.archived, 1);
    assert.equal((await emitWithAck(socket, 'message:send', { channelId: general.id, threadId: created.body.id, content: 'late' })).error, 'Thread is archived');
    const stranger = await registerLocalUser(server, 'stranger');
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/threads/${created.body.id}`, { token: stranger.token })).status, 403);
  });

  test('pins need PIN_MESSAGES; the admin pins and everyone reads them', async () => {
    const sent = await emitWithAck(socket, 'message:send', { channelId: general.id, content: 'pin me' });
    assert.equal((await request(server.realmUrl, 'POST', `/api/channels/${general.id}/pins`, { token: member.token, body: { messageId: sent.message.id } })).status, 403);
    const admin = await loginAdmin(server);
    assert.equal((await request(server.realmUrl, 'POST', `/api/channels/${general.id}/pins`, { token: admin.token, body: { messageId: sent.message.id } })).status, 201);
    const pins = await request(server.realmUrl, 'GET', `/api/channels/${general.id}/pins`, { token: member.token });
    assert.deepEqual(pins.body.map((pin: any) => pin.message_id), [sent.message.id]);
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/channels/${general.id}/pins/${sent.message.id}`, { token: admin.token })).status, 200);
  });

  test('read markers only move forward and mute is kept', async () => {
    const mark = (body: object) => request(server.realmUrl, 'PATCH', `/api/channels/${general.id}/prefs`, { token: member.token, body });
    assert.deepEqual((await mark({ lastReadAt: 2000 })).body, { channelId: general.id, muted: false, lastReadAt: 2000 });
    assert.deepEqual((await mark({ muted: true })).body, { channelId: general.id, muted: true, lastReadAt: 2000 });
    assert.deepEqual((await mark({ lastReadAt: 1000 })).body, { channelId: general.id, muted: true, lastReadAt: 2000 });
  });

  test('embeds are built from the address alone and never leave the machine', async () => {
    const embed = async (url: string) => (await request(server.realmUrl, 'GET', `/api/embeds?url=${encodeURIComponent(url)}`, { token: member.token })).body.embed;
    assert.deepEqual(await embed('https://example.invalid/pictures/cat.png'), {
      type: 'media', url: 'https://example.invalid/pictures/cat.png', siteName: 'example.invalid', title: null, image: 'https://example.invalid/pictures/cat.png',
    });
    const page = await embed('https://www.example.invalid/articles/hello-world');
    assert.deepEqual([page.type, page.siteName, page.title], ['link', 'example.invalid', 'hello-world']);
    assert.equal((await request(server.realmUrl, 'GET', '/api/embeds?url=ftp://example.invalid/x', { token: member.token })).status, 400);
  });

  test('channel changes by an admin reach members as a new channel list', async () => {
    const admin = await loginAdmin(server);
    const list = nextEvent<any[]>(socket, 'channel:list', (channels) => channels.some((channel) => channel.name === 'fresh-room'));
    assert.equal((await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'fresh-room', categoryId: general.category_id } })).status, 201);
    await list;
    const renamed = await request(server.realmUrl, 'PATCH', `/api/channels/${general.id}`, { token: admin.token, body: { description: 'new topic' } });
    assert.equal(renamed.body.description, 'new topic');
    assert.equal(renamed.body.name, 'general');
  });

  test('slow mode holds back a member\'s second message but not a moderator\'s', async () => {
    const admin = await loginAdmin(server);
    const channel = (await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'slow' } })).body;
    assert.equal((await request(server.realmUrl, 'PATCH', `/api/channels/${channel.id}/settings`, { token: admin.token, body: { slowmode: 60 } })).body.slowmode, 60);
    assert.equal((await emitWithAck(socket, 'message:send', { channelId: channel.id, content: 'one' })).ok, true);
    assert.match((await emitWithAck(socket, 'message:send', { channelId: channel.id, content: 'two' })).error, /Slow mode is on/);
    const adminSocket = await connectSocket(server.realmUrl, admin.token);
    for (const content of ['a', 'b']) assert.equal((await emitWithAck(adminSocket, 'message:send', { channelId: channel.id, content })).ok, true);
  });

  test('CORS answers the shell, the Vite dev server and the devserver itself, and nobody else', async () => {
    const preflight = (origin: string) =>
      fetch(server.realmUrl + '/api/channels', { method: 'OPTIONS', headers: { origin, 'access-control-request-method': 'PATCH' } });
    for (const origin of ['wrenhold://app', 'http://localhost:5173', server.realmUrl, server.centralUrl, server.centralUrl.replace('127.0.0.1', 'localhost')]) {
      const answer = await preflight(origin);
      assert.equal(answer.headers.get('access-control-allow-origin'), origin);
      assert.match(answer.headers.get('access-control-allow-methods') ?? '', /PATCH/);
    }
    assert.equal((await preflight('http://evil.invalid')).headers.get('access-control-allow-origin'), null);
  });
});
