import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer } from './harness.js';

describe('webhooks', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let general: any;

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    general = await channelByName(server, admin.token, 'general');
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  const secrets: string[] = [];
  const create = async (body: unknown, base = `/api/channels/${general.id}/webhooks`) => {
    const answer = await request(server.realmUrl, 'POST', base, { token: admin.token, body });
    if (answer.body?.signingSecret) secrets.push(answer.body.signingSecret);
    return answer;
  };
  const call = (url: string, options: { secret?: string; body?: unknown; rawBody?: string; headers?: Record<string, string> }) =>
    request(url, 'POST', '', {
      body: options.body,
      rawBody: options.rawBody,
      headers: { ...(options.rawBody !== undefined ? { 'content-type': 'application/json' } : {}), ...(options.secret ? { 'x-webhook-secret': options.secret } : {}), ...options.headers },
    });
  const history = async () => (await request(server.realmUrl, 'GET', `/api/messages/${general.id}?limit=100`, { token: admin.token })).body as any[];

  const defaults: [string, unknown, Record<string, unknown>][] = [
    ['simple', { name: 'Simple', authMode: 'simple' }, { inboundEnabled: true, outboundEnabled: false, ipLockEnabled: true, callbackUrl: null, actionFlags: { allowMessageCreate: true } }],
    ['secured', { name: 'Secured', authMode: 'secured' }, { inboundEnabled: true, outboundEnabled: false, ipLockEnabled: false, actionFlags: { allowMessageCreate: true } }],
    ['missing mode counts as secured', { name: 'Plain' }, { authMode: 'secured', ipLockEnabled: false }],
    ['a secured webhook never locks to an address', { name: 'NoLock', authMode: 'secured', ipLockEnabled: true }, { ipLockEnabled: false }],
    ['a simple webhook never calls out', { name: 'NoOut', authMode: 'simple', outboundEnabled: true, callbackUrl: 'https://example.com/hook' }, { outboundEnabled: false, callbackUrl: null }],
  ];
  for (const [name, body, expected] of defaults) {
    test(`new webhook defaults: ${name}`, async () => {
      const answer = await create(body);
      assert.equal(answer.status, 201, JSON.stringify(answer.body));
      for (const [key, value] of Object.entries(expected)) assert.deepEqual(answer.body.webhook[key], value, key);
      assert.ok(answer.body.signingSecret.length >= 24);
      assert.ok(!JSON.stringify(answer.body.webhook).includes(answer.body.signingSecret));
      assert.match(answer.body.webhook.inboundUrl, new RegExp(`^${server.realmUrl}/api/webhooks/\\d+/inbound$`));
    });
  }

  test('creation without a name or with unknown action flags is refused', async () => {
    assert.equal((await create({ authMode: 'simple' })).status, 400);
    assert.equal((await create({ name: '  ' })).status, 400);
    assert.equal((await create({ name: 'x', actionFlags: { allowEverything: true } })).status, 400);
  });

  test('inbound calls: refused ones post nothing; a good one is seen live by another member', async () => {
    const made = await create({ name: 'Deploys', authMode: 'simple', ipLockEnabled: false });
    const url = made.body.webhook.inboundUrl;
    const secret = made.body.signingSecret;
    const viewer = await registerLocalUser(server, 'viewer');
    const socket = await connectSocket(server.realmUrl, viewer.token);
    const before = (await history()).length;
    const refusals: [string, Parameters<typeof call>[1], number][] = [
      ['no secret', { body: { content: 'hi' } }, 401],
      ['wrong secret', { secret: secret.replace(/.$/, (c: string) => (c === 'a' ? 'b' : 'a')), body: { content: 'hi' } }, 401],
      ['empty content', { secret, body: { content: '   ' } }, 400],
      ['content not text', { secret, body: { content: 5 } }, 400],
      ['unknown field', { secret, body: { content: 'hi', embeds: [] } }, 400],
      ['not an object', { secret, body: ['hi'] }, 400],
      ['malformed JSON', { secret, rawBody: '{"content": ' }, 400],
      ['oversized body', { secret, rawBody: JSON.stringify({ content: 'x'.repeat(20000) }) }, 413],
      ['conversation on a channel webhook', { secret, body: { content: 'hi', conversation: { name: 'x' } } }, 400],
    ];
    for (const [name, options, status] of refusals) {
      const answer = await call(url, options);
      assert.equal(answer.status, status, `${name}: ${JSON.stringify(answer.body)}`);
    }
    assert.equal((await history()).length, before);

    const live = nextEvent(socket, 'message:new', (message: any) => message.content === 'Build 42 is out');
    const posted = await call(url, { secret, body: { content: 'Build 42 is out', username: 'CI' } });
    assert.equal(posted.status, 201, JSON.stringify(posted.body));
    const message = await live;
    assert.equal(message.username, 'CI');
    assert.equal(message.is_bot, 1);
    assert.equal(message.webhook_id, made.body.webhook.id);
    assert.equal((await history()).length, before + 1);
    await emitWithAck(socket, 'channel:join', general.id);
  });

  test('a disabled webhook and a regenerated secret refuse the old calls', async () => {
    const made = await create({ name: 'Toggle', authMode: 'simple', ipLockEnabled: false });
    const { inboundUrl } = made.body.webhook;
    const path = `/api/channels/${general.id}/webhooks/${made.body.webhook.id}`;
    await request(server.realmUrl, 'PATCH', path, { token: admin.token, body: { enabled: false } });
    assert.equal((await call(inboundUrl, { secret: made.body.signingSecret, body: { content: 'off' } })).status, 403);
    await request(server.realmUrl, 'PATCH', path, { token: admin.token, body: { enabled: true } });
    const regenerated = await request(server.realmUrl, 'POST', `${path}/regenerate-secret`, { token: admin.token });
    assert.equal(regenerated.status, 200);
    assert.equal((await call(inboundUrl, { secret: made.body.signingSecret, body: { content: 'old' } })).status, 401);
    assert.equal((await call(inboundUrl, { secret: regenerated.body.signingSecret, body: { content: 'new' } })).status, 201);
  });

  test('a simple webhook with the lock binds to its first caller until the lock is reset', async () => {
    const made = await create({ name: 'Locked', authMode: 'simple' });
    const first = await call(made.body.webhook.inboundUrl, { secret: made.body.signingSecret, body: { content: 'first' } });
    assert.equal(first.status, 201);
    const listed = (await request(server.realmUrl, 'GET', `/api/channels/${general.id}/webhooks`, { token: admin.token })).body.webhooks;
    assert.equal(listed.find((hook: any) => hook.id === made.body.webhook.id).lockedIp, '127.0.0.1');
    const reset = await request(server.realmUrl, 'PATCH', `/api/channels/${general.id}/webhooks/${made.body.webhook.id}`, { token: admin.token, body: { resetIpLock: true } });
    assert.equal(reset.body.webhook.lockedIp, null);
    assert.equal(reset.body.webhook.ipLockEnabled, true);
  });

  test('a secured webhook takes a fresh HMAC signature of the body, and nothing else', async () => {
    const made = await create({ name: 'Signed', authMode: 'secured' });
    const secret = made.body.signingSecret;
    const rawBody = JSON.stringify({ content: 'signed hello' });
    const sign = (timestamp: number, text: string) => `sha256=${createHmac('sha256', secret).update(`${timestamp}.${text}`).digest('hex')}`;
    const now = Math.floor(Date.now() / 1000);
    const cases: [string, Record<string, string>, number][] = [
      ['the secret alone', { 'x-webhook-secret': secret }, 401],
      ['a signature of another body', { 'x-webhook-signature': sign(now, '{}'), 'x-webhook-timestamp': String(now) }, 401],
      ['an old signature', { 'x-webhook-signature': sign(now - 3600, rawBody), 'x-webhook-timestamp': String(now - 3600) }, 401],
      ['a good signature', { 'x-webhook-signature': sign(now, rawBody), 'x-webhook-timestamp': String(now) }, 201],
    ];
    for (const [name, headers, status] of cases) {
      assert.equal((await call(made.body.webhook.inboundUrl, { rawBody, headers })).status, status, name);
    }
  });

  test('a category webhook posts into the named channel of its category, making it once', async () => {
    const category = (await request(server.realmUrl, 'POST', '/api/categories', { token: admin.token, body: { name: 'Feeds' } })).body;
    const made = await create({ name: 'Feeder', authMode: 'simple', ipLockEnabled: false }, `/api/categories/${category.id}/webhooks`);
    assert.deepEqual(made.body.webhook.actionFlags, { allowConversationUpsert: true });
    const send = (body: unknown) => call(made.body.webhook.inboundUrl, { secret: made.body.signingSecret, body });
    assert.equal((await send({ content: 'no place' })).status, 400);
    const first = await send({ content: 'one', conversation: { name: 'alerts' } });
    const second = await send({ content: 'two', conversation: { name: 'alerts' } });
    assert.equal(first.status, 201);
    assert.equal(first.body.channelId, second.body.channelId);
    const channel = await channelByName(server, admin.token, 'alerts');
    assert.equal(channel.category_id, category.id);
  });

  test('webhook actions are audited, the secret never in the details', async () => {
    const log = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=WEBHOOK_CREATE,WEBHOOK_UPDATE&limit=200', { token: admin.token })).body;
    assert.ok(log.logs.some((entry: any) => entry.action_type === 'WEBHOOK_CREATE' && entry.details.name === 'Deploys'));
    const hooks = (await request(server.realmUrl, 'GET', '/api/admin/webhooks', { token: admin.token })).body;
    const text = JSON.stringify([log, hooks]);
    assert.ok(secrets.length > 0);
    for (const secret of secrets) assert.ok(!text.includes(secret));
  });
});

describe('a webhook acts with its maker\'s rights and the realm\'s rules', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let keeper: { token: string; user: any };
  let category: any;
  const channels: Record<string, any> = {};

  const as = (token: string, method: string, path: string, body?: unknown) => request(server.realmUrl, method, path, { token, body });
  const simpleHook = async (token: string, base: string) => {
    const made = await as(token, 'POST', base, { name: 'Feeder', authMode: 'simple', ipLockEnabled: false });
    assert.equal(made.status, 201, JSON.stringify(made.body));
    return (body: unknown) => request(made.body.webhook.inboundUrl, 'POST', '', { body, headers: { 'x-webhook-secret': made.body.signingSecret } });
  };
  const historyOf = async (name: string) => (await as(admin.token, 'GET', `/api/messages/${channels[name].id}?limit=100`)).body as any[];
  const channelNames = async () => ((await as(admin.token, 'GET', '/api/channels')).body as any[]).map((channel) => channel.name);

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    const roles = (await as(admin.token, 'GET', '/api/roles?all=1')).body as any[];
    const everyone = roles.find((role) => role.is_default);
    category = (await as(admin.token, 'POST', '/api/categories', { name: 'Feeds' })).body;
    const denied: Record<string, number> = { open: 0, vault: 2 ** 0, news: 2 ** 2 };
    for (const [name, deny] of Object.entries(denied)) {
      channels[name] = (await as(admin.token, 'POST', '/api/channels', { name, categoryId: category.id })).body;
      if (deny) await as(admin.token, 'PUT', `/api/channels/${channels[name].id}/permissions`, { overwrites: [{ target_type: 'role', target_id: everyone.id, allow: 0, deny }] });
    }
    // Sees, reads, writes and manages webhooks; may not manage channels.
    const role = (await as(admin.token, 'POST', '/api/admin/roles', { name: 'Hook Keeper', permissions: 2 ** 0 + 2 ** 1 + 2 ** 2 + 2 ** 39, position: 5 })).body;
    keeper = await registerLocalUser(server, 'hookkeeper');
    await as(admin.token, 'PUT', `/api/admin/users/${keeper.user.id}/roles`, { roleIds: [role.id] });
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  // [conversation, status]: a channel the maker cannot see, one they cannot write in, one that
  // would have to be made though they may not manage channels, and one they write in.
  const places: [string, number][] = [
    ['vault', 403],
    ['news', 403],
    ['brand-new', 403],
    ['open', 201],
  ];
  for (const [conversation, status] of places) {
    test(`a category webhook of a member who may not manage channels posts to "${conversation}": ${status}`, async () => {
      const send = await simpleHook(keeper.token, `/api/categories/${category.id}/webhooks`);
      const before = await channelNames();
      const answer = await send({ content: `to ${conversation}`, conversation: { name: conversation } });
      assert.equal(answer.status, status, JSON.stringify(answer.body));
      assert.deepEqual(await channelNames(), before, 'no channel is made');
      if (channels[conversation]) assert.equal((await historyOf(conversation)).filter((message) => message.content === `to ${conversation}`).length, status === 201 ? 1 : 0);
    });
  }

  test("a webhook's post belongs to the webhook: its maker cannot edit it as their own", async () => {
    const send = await simpleHook(keeper.token, `/api/channels/${channels.open.id}/webhooks`);
    const posted = await send({ content: 'from the outside', username: 'CI' });
    assert.equal(posted.status, 201, JSON.stringify(posted.body));
    const message = (await historyOf('open')).find((entry) => entry.id === posted.body.id);
    assert.equal(message.user_id, null);
    assert.equal(message.username, 'CI');
    const socket = await connectSocket(server.realmUrl, keeper.token);
    const edit = await emitWithAck(socket, 'message:edit', { messageId: posted.body.id, content: 'said by me' });
    assert.equal(edit.ok, false);
    assert.equal((await historyOf('open')).find((entry) => entry.id === posted.body.id).content, 'from the outside');
  });

  test('the webhook list shows only webhooks of places the member manages webhooks in', async () => {
    const hidden = await as(admin.token, 'POST', `/api/channels/${channels.vault.id}/webhooks`, { name: 'Vault hook', authMode: 'secured', callbackUrl: 'https://example.com/vault' });
    assert.equal(hidden.status, 201);
    const listed = (await as(keeper.token, 'GET', '/api/admin/webhooks')).body.webhooks as any[];
    assert.ok(listed.some((hook) => hook.categoryId === category.id), 'their own category webhook');
    assert.ok(listed.some((hook) => hook.channelId === channels.open.id));
    assert.ok(!listed.some((hook) => hook.channelId === channels.vault.id), 'none of the hidden channel');
    assert.ok(((await as(admin.token, 'GET', '/api/admin/webhooks')).body.webhooks as any[]).some((hook) => hook.channelId === channels.vault.id));
  });

  test('the word filter holds for webhook posts and the channels they make', async () => {
    await as(admin.token, 'PUT', '/api/moderation/settings', { banned_words: ['darn'], default_slowmode: 0 });
    const send = await simpleHook(admin.token, `/api/categories/${category.id}/webhooks`);
    const filtered: [string, unknown][] = [
      ['a banned word in the text', { content: 'darn it', conversation: { name: 'open' } }],
      ['a banned word as the new channel name', { content: 'fine', conversation: { name: 'darn' } }],
      ['a banned word as the name shown', { content: 'fine', username: 'Darn Bot', conversation: { name: 'open' } }],
    ];
    for (const [name, body] of filtered) {
      const before = (await historyOf('open')).length;
      const names = await channelNames();
      const answer = await send(body);
      assert.equal(answer.status, 400, `${name}: ${JSON.stringify(answer.body)}`);
      assert.equal((await historyOf('open')).length, before, name);
      assert.deepEqual(await channelNames(), names, name);
    }
    await as(admin.token, 'PUT', '/api/moderation/settings', { banned_words: [], default_slowmode: 0 });
  });

  test('a signed call is taken once: sent again within its window it is refused', async () => {
    const made = (await as(admin.token, 'POST', `/api/channels/${channels.open.id}/webhooks`, { name: 'Signed' })).body;
    const rawBody = JSON.stringify({ content: 'signed once' });
    const timestamp = Math.floor(Date.now() / 1000);
    const headers = {
      'content-type': 'application/json',
      'x-webhook-timestamp': String(timestamp),
      'x-webhook-signature': `sha256=${createHmac('sha256', made.signingSecret).update(`${timestamp}.${rawBody}`).digest('hex')}`,
    };
    assert.equal((await request(made.webhook.inboundUrl, 'POST', '', { rawBody, headers })).status, 201);
    assert.equal((await request(made.webhook.inboundUrl, 'POST', '', { rawBody, headers })).status, 401);
    assert.equal((await historyOf('open')).filter((message) => message.content === 'signed once').length, 1);
  });
});
