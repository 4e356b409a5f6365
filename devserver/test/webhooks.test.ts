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
