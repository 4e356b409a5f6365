import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { channelByName, loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';
import { PNG } from './image-fixtures.js';

/**
 * Every administration route, called by a member who holds only the default rights: each answers
 * 403, and what the administrators see afterwards is what they saw before.
 */
describe('administration routes refuse a plain member', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let member: { token: string; user: any };
  const ids: Record<string, number | string> = {};

  const adminCall = (method: string, path: string, body?: unknown) => request(server.realmUrl, method, path, { token: admin.token, body });
  const snapshot = async () => {
    const reads = [
      '/api/admin/settings', '/api/moderation/settings', '/api/moderation/audit-log/retention', '/api/admin/welcome', '/api/bots',
      `/api/channels/${ids.channel}/webhooks`, `/api/categories/${ids.category}/webhooks`, '/api/invites', '/api/admin/users', '/api/roles?all=1',
      '/api/expressions', '/api/channels', '/api/admin/bans',
    ];
    const bodies = await Promise.all(reads.map(async (path) => (await adminCall('GET', path)).body));
    // The audit log must not grow either; its own listing is compared without the refusal-free reads.
    const log = (await adminCall('GET', '/api/moderation/audit-log?limit=200')).body;
    return JSON.stringify([bodies, log.total]);
  };

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    member = await registerLocalUser(server, 'plain');
    const victim = await registerLocalUser(server, 'victim');
    ids.user = victim.user.id;
    ids.channel = (await channelByName(server, admin.token, 'general')).id;
    ids.category = (await adminCall('GET', '/api/categories')).body[0].id;
    ids.role = (await adminCall('GET', '/api/roles')).body.find((role: any) => role.name === 'Moderator').id;
    ids.bot = (await adminCall('GET', '/api/bots')).body.bots[0].id;
    ids.webhook = (await adminCall('POST', `/api/channels/${ids.channel}/webhooks`, { name: 'Hook' })).body.webhook.id;
    ids.categoryWebhook = (await adminCall('POST', `/api/categories/${ids.category}/webhooks`, { name: 'CatHook' })).body.webhook.id;
    ids.question = (await adminCall('POST', '/api/admin/welcome/questions', { question: 'Q1' })).body.id;
    ids.answer = (await adminCall('POST', `/api/admin/welcome/questions/${ids.question}/answers`, { text: 'A1' })).body.id;
    ids.invite = (await adminCall('POST', '/api/invites', {})).body.code;
    const form = new FormData();
    form.append('type', 'emotes');
    form.append('name', 'smile');
    form.append('file', new Blob([new Uint8Array(PNG)], { type: 'image/png' }), 'smile.png');
    ids.expression = (await request(server.realmUrl, 'POST', '/api/expressions', { token: admin.token, rawBody: form })).body.id;
  });
  after(async () => {
    await server.stop();
  });

  const routes: [string, string, () => unknown][] = [
    ['GET', '/api/admin/settings', () => undefined],
    ['PUT', '/api/admin/settings', () => ({ name: 'Taken Over' })],
    ['POST', '/api/admin/server-icon', () => undefined],
    ['DELETE', '/api/admin/server-icon', () => undefined],
    ['DELETE', '/api/admin/server-banner', () => undefined],
    ['GET', '/api/admin/users', () => undefined],
    ['PUT', '/api/admin/users/:user/roles', () => ({ roleIds: [ids.role] })],
    ['POST', '/api/admin/users/:user/kick', () => ({ reason: '' })],
    ['POST', '/api/admin/users/:user/ban', () => ({ reason: '' })],
    ['GET', '/api/admin/roles', () => undefined],
    ['POST', '/api/admin/roles', () => ({ name: 'Mine' })],
    ['PUT', '/api/admin/roles/:role', () => ({ name: 'Mine' })],
    ['DELETE', '/api/admin/roles/:role', () => undefined],
    ['GET', '/api/moderation/settings', () => undefined],
    ['PUT', '/api/moderation/settings', () => ({ banned_words: [], default_slowmode: 0 })],
    ['GET', '/api/moderation/audit-log', () => undefined],
    ['GET', '/api/moderation/audit-log/retention', () => undefined],
    ['PUT', '/api/moderation/audit-log/retention', () => ({ retention_days: 30 })],
    ['DELETE', '/api/invites/:invite', () => undefined],
    ['POST', '/api/expressions', () => undefined],
    ['DELETE', '/api/expressions/:expression', () => undefined],
    ['GET', '/api/channels/:channel/webhooks', () => undefined],
    ['POST', '/api/channels/:channel/webhooks', () => ({ name: 'Mine' })],
    ['PATCH', '/api/channels/:channel/webhooks/:webhook', () => ({ enabled: false })],
    ['DELETE', '/api/channels/:channel/webhooks/:webhook', () => undefined],
    ['POST', '/api/channels/:channel/webhooks/:webhook/regenerate-secret', () => undefined],
    ['GET', '/api/categories/:category/webhooks', () => undefined],
    ['POST', '/api/categories/:category/webhooks', () => ({ name: 'Mine' })],
    ['PATCH', '/api/categories/:category/webhooks/:categoryWebhook', () => ({ enabled: false })],
    ['DELETE', '/api/categories/:category/webhooks/:categoryWebhook', () => undefined],
    ['POST', '/api/categories/:category/webhooks/:categoryWebhook/regenerate-secret', () => undefined],
    ['GET', '/api/admin/webhooks', () => undefined],
    ['GET', '/api/bots', () => undefined],
    ['POST', '/api/bots', () => ({ username: 'my_bot' })],
    ['PATCH', '/api/bots/:bot', () => ({ enabled: false })],
    ['DELETE', '/api/bots/:bot', () => undefined],
    ['POST', '/api/bots/:bot/install', () => undefined],
    ['POST', '/api/bots/:bot/regenerate-token', () => undefined],
    ['PATCH', '/api/bots/:bot/profile', () => ({ displayName: 'Mine' })],
    ['POST', '/api/bots/:bot/avatar', () => undefined],
    ['POST', '/api/bots/:bot/banner', () => undefined],
    ['GET', '/api/admin/welcome', () => undefined],
    ['PUT', '/api/admin/welcome/settings', () => ({ welcome_board_enabled: false })],
    ['PUT', '/api/admin/welcome/rules', () => ({ rulesMode: 'markdown', rulesMarkdown: 'mine', rules: [] })],
    ['POST', '/api/admin/welcome/reset-onboarding', () => undefined],
    ['POST', '/api/admin/welcome/questions', () => ({ question: 'Mine' })],
    ['PUT', '/api/admin/welcome/questions/reorder', () => ({ ids: [ids.question] })],
    ['PUT', '/api/admin/welcome/questions/:question', () => ({ question: 'Mine' })],
    ['DELETE', '/api/admin/welcome/questions/:question', () => undefined],
    ['POST', '/api/admin/welcome/questions/:question/answers', () => ({ text: 'Mine' })],
    ['PUT', '/api/admin/welcome/questions/:question/answers/reorder', () => ({ ids: [ids.answer] })],
    ['PUT', '/api/admin/welcome/answers/:answer', () => ({ text: 'Mine' })],
    ['DELETE', '/api/admin/welcome/answers/:answer', () => undefined],
    ['POST', '/api/admin/fetch-template', () => ({ url: 'https://example.com/t' })],
    ['POST', '/api/admin/generate-import-token', () => undefined],
    ['POST', '/api/admin/import-template', () => ({ template: { name: 'Mine' }, verificationToken: 'AAAAAAAA' })],
  ];

  test('each route answers 403 and nothing changes', async () => {
    const before = await snapshot();
    for (const [method, pattern, body] of routes) {
      const path = pattern.replace(/:(\w+)/g, (_, key: string) => String(ids[key]));
      const answer = await request(server.realmUrl, method, path, { token: member.token, body: body() });
      assert.equal(answer.status, 403, `${method} ${path}: ${answer.status} ${JSON.stringify(answer.body)}`);
    }
    assert.equal(await snapshot(), before);
  });
});
