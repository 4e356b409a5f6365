import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

const validTemplate = () => ({
  name: 'Guild of Makers',
  description: 'We make things',
  roles: [
    { name: '@everyone', permissions: '1024', color: 0, position: 0 },
    { name: 'Crafter', permissions: String(1 << 11), color: 255, position: 1, hoist: true },
    { name: 'Elder', permissions: String(1 << 3), color: 0xff0000, position: 2 },
  ],
  channels: [
    { id: 10, name: 'Workshop', type: 4, position: 0 },
    { id: 11, name: 'bench', type: 0, position: 1, parent_id: 10, topic: 'Show your work' },
    { id: 12, name: 'news', type: 5, position: 2, parent_id: 10 },
    { id: 13, name: 'Forge', type: 2, position: 3, parent_id: 10 },
    { id: 14, name: 'Stage', type: 13, position: 4 },
    { id: 15, name: 'Forum', type: 15, position: 5 },
  ],
});

describe('template import', () => {
  let server: TestServer;
  let admin: { token: string; user: any };

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
  });
  after(async () => {
    await server.stop();
  });

  const consoleToken = async () => {
    const before = server.output().length;
    const answer = await request(server.realmUrl, 'POST', '/api/admin/generate-import-token', { token: admin.token });
    assert.equal(answer.status, 200);
    const deadline = Date.now() + 3000;
    while (!/verification token: ([A-Z0-9]{8})/.test(server.output().slice(before)) && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 20));
    return /verification token: ([A-Z0-9]{8})/.exec(server.output().slice(before))![1];
  };
  const importTemplate = (template: unknown, verificationToken?: string) =>
    request(server.realmUrl, 'POST', '/api/admin/import-template', { token: admin.token, body: { template, verificationToken } });
  const channelNames = async () => ((await request(server.realmUrl, 'GET', '/api/channels', { token: admin.token })).body as any[]).map((channel) => channel.name).sort();

  const invalid: [string, unknown, number, RegExp][] = [
    ['text that is not JSON', '{"name": ', 400, /^Invalid JSON format$/],
    ['a list', [1, 2], 400, /Template must be a valid JSON object/],
    ['a blank name', { name: '  ' }, 400, /Template must have a valid name/],
    ['roles that are not a list', { name: 'x', roles: {} }, 400, /Roles must be an array/],
    ['a role without a name', { name: 'x', roles: [{ permissions: '0' }] }, 400, /Role at index 0 is missing a valid name/],
    ['a channel without a numeric type', { name: 'x', channels: [{ name: 'a', type: '0' }] }, 400, /Channel at index 0 is missing a valid type/],
    ['an unknown channel kind', { name: 'x', channels: [{ name: 'ok', type: 0 }, { name: 'odd', type: 99 }] }, 400, /Channel at index 1 has an unknown type 99/],
    ['every problem at once', { name: '', channels: [{}] }, 400, /valid name, Channel at index 0 is missing a valid name, Channel at index 0 is missing a valid type$/],
    ['too many channels', { name: 'x', channels: Array.from({ length: 501 }, (_, index) => ({ name: `c${index}`, type: 0 })) }, 413, /too large/],
    ['too much text', { name: 'x', description: 'y'.repeat(300 * 1024) }, 413, /too large/],
  ];
  for (const [name, template, status, message] of invalid) {
    test(`a template with ${name} is refused before anything changes`, async () => {
      const before = await channelNames();
      const answer = await importTemplate(template, 'ANYTOKEN');
      assert.equal(answer.status, status, JSON.stringify(answer.body).slice(0, 300));
      assert.match(answer.body.error, message);
      assert.deepEqual(await channelNames(), before);
    });
  }

  test('only the owner may import, fetch or ask for a token', async () => {
    const member = await registerLocalUser(server, 'nonowner');
    for (const path of ['/api/admin/import-template', '/api/admin/generate-import-token', '/api/admin/fetch-template']) {
      const answer = await request(server.realmUrl, 'POST', path, { token: member.token, body: { template: validTemplate(), url: 'https://example.com/x' } });
      assert.equal(answer.status, 403, path);
    }
  });

  test('without a good console token nothing is imported; a wrong guess does not burn the good one at once', async () => {
    const before = await channelNames();
    assert.equal((await importTemplate(validTemplate())).status, 403);
    const token = await consoleToken();
    assert.equal((await importTemplate(validTemplate(), 'WRONG123')).status, 403);
    assert.deepEqual(await channelNames(), before);
    const imported = await importTemplate(validTemplate(), token.toLowerCase());
    assert.equal(imported.status, 200, JSON.stringify(imported.body));
    assert.equal((await importTemplate(validTemplate(), token)).status, 403, 'a token is good once');
  });

  test('the import rebuilds the realm from the template and reports what it made', async () => {
    const roles = (await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body as any[];
    assert.deepEqual(roles.map((role) => role.name).sort(), ['@everyone', 'Crafter', 'Elder']);
    const crafter = roles.find((role) => role.name === 'Crafter');
    assert.equal(crafter.color, '#0000ff');
    assert.equal(crafter.hoist, 1);
    assert.equal(BigInt(crafter.permissions), 1n << 2n, 'the source send-messages bit becomes SEND_MESSAGES');
    assert.deepEqual(await channelNames(), ['Forge', 'bench', 'news']);
    const channels = (await request(server.realmUrl, 'GET', '/api/channels', { token: admin.token })).body as any[];
    const workshop = (await request(server.realmUrl, 'GET', '/api/categories', { token: admin.token })).body.find((category: any) => category.name === 'Workshop');
    assert.ok(channels.every((channel) => channel.category_id === workshop.id));
    assert.equal(channels.find((channel) => channel.name === 'Forge').type, 'voice');
    assert.equal((await request(server.realmUrl, 'GET', '/api/server')).body.name, 'Guild of Makers');
    const log = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=TEMPLATE_IMPORT', { token: admin.token })).body;
    assert.deepEqual(log.logs[0].details.channels, ['bench', 'news', 'Forge']);
    assert.equal(log.logs[0].details.ok, true);
  });

  test('fetching a template from the internet is declined with a clear message', async () => {
    const answer = await request(server.realmUrl, 'POST', '/api/admin/fetch-template', { token: admin.token, body: { url: 'https://discord.new/abc' } });
    assert.equal(answer.status, 501);
    assert.match(answer.body.error, /paste the template JSON/);
  });
});
