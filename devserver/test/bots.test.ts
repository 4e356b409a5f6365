import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Socket } from 'socket.io-client';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, nextEvent, registerLocalUser, request, startServer, TestServer } from './harness.js';

/** Collects every event of a kind a socket receives, to show later what did (or did not) arrive. */
function record(socket: Socket, event: string): any[] {
  const seen: any[] = [];
  socket.on(event, (payload: any) => seen.push(payload));
  return seen;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 300));

describe('the realm\'s own bot', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let general: any;
  let echo: any;

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    general = await channelByName(server, admin.token, 'general');
    const { commands } = (await request(server.realmUrl, 'GET', '/api/bots/commands', { token: admin.token })).body;
    echo = commands.find((command: any) => command.name === 'echo');
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('members see the echo command with the scopes it asks for', () => {
    assert.ok(echo, 'echo listed');
    assert.deepEqual(echo.requestedScopes, ['interactions', 'private_messages']);
    assert.equal(echo.bot.username, 'echo');
    assert.ok(echo.options.some((option: any) => option.name === 'text' && option.required));
  });

  test('invoke, consent, invoke again: the reply reaches the invoker\'s sockets only', async () => {
    const invoker = await registerLocalUser(server, 'invoker');
    const bystander = await registerLocalUser(server, 'bystander');
    const invokerSocket = await connectSocket(server.realmUrl, invoker.token);
    const secondTab = await connectSocket(server.realmUrl, invoker.token);
    const bystanderSocket = await connectSocket(server.realmUrl, bystander.token);
    const bystanderEphemeral = record(bystanderSocket, 'bot:ephemeral');
    const bystanderMessages = record(bystanderSocket, 'message:new');
    await emitWithAck(bystanderSocket, 'channel:join', general.id);
    const invocation = { botId: echo.botId, command: 'echo', channelId: general.id, threadId: null, options: { text: 'hello bot' } };

    const first = await emitWithAck(invokerSocket, 'interaction:invoke', invocation);
    assert.equal(first.status, 'consent_required');
    assert.deepEqual(first.requestedScopes, ['interactions', 'private_messages']);
    assert.equal(first.bot.username, 'echo');

    const allowed = await request(server.realmUrl, 'PUT', `/api/bots/${echo.botId}/consent`, {
      token: invoker.token, body: { decision: 'allowed', scopes: { interactions: true, private_messages: false, mentions: true } },
    });
    assert.equal(allowed.status, 200);
    assert.equal(allowed.body.scopes.mentions, false, 'a scope the bot did not ask for is never granted');

    const replies = [nextEvent(invokerSocket, 'bot:ephemeral'), nextEvent(secondTab, 'bot:ephemeral')];
    const second = await emitWithAck(invokerSocket, 'interaction:invoke', invocation);
    assert.equal(second.status, 'ok');
    assert.ok(second.interactionId);
    for (const reply of await Promise.all(replies)) {
      assert.equal(reply.content, 'hello bot');
      assert.equal(reply.channelId, general.id);
      assert.equal(reply.interactionId, second.interactionId);
    }
    await settle();
    assert.deepEqual(bystanderEphemeral, []);
    assert.deepEqual(bystanderMessages, []);
    const history = (await request(server.realmUrl, 'GET', `/api/messages/${general.id}?limit=100`, { token: bystander.token })).body as any[];
    assert.ok(!history.some((message) => message.content === 'hello bot'), 'nothing was posted in the channel');
  });

  const refusals: [string, Record<string, unknown>, string][] = [
    ['an unknown command', { command: 'nope' }, 'unknown_command'],
    ['a missing required option', { options: {} }, 'error'],
    ['an option of the wrong type', { options: { text: 5 } }, 'error'],
    ['an unknown bot', { botId: 999999 }, 'unknown_bot'],
  ];
  for (const [name, change, status] of refusals) {
    test(`invoking with ${name} is refused`, async () => {
      const member = await registerLocalUser(server, 'refused');
      await request(server.realmUrl, 'PUT', `/api/bots/${echo.botId}/consent`, { token: member.token, body: { decision: 'allowed', scopes: { interactions: true } } });
      const socket = await connectSocket(server.realmUrl, member.token);
      const answer = await emitWithAck(socket, 'interaction:invoke', { botId: echo.botId, command: 'echo', channelId: general.id, options: { text: 'x' }, ...change });
      assert.equal(answer.status, status, JSON.stringify(answer));
      assert.ok(answer.error);
    });
  }

  test('a denial blocks every interaction until it is changed', async () => {
    const member = await registerLocalUser(server, 'denier');
    const socket = await connectSocket(server.realmUrl, member.token);
    await request(server.realmUrl, 'PUT', `/api/bots/${echo.botId}/consent`, { token: member.token, body: { decision: 'denied', scopes: { interactions: true } } });
    const seen = record(socket, 'bot:ephemeral');
    const answer = await emitWithAck(socket, 'interaction:invoke', { botId: echo.botId, command: 'echo', channelId: general.id, options: { text: 'x' } });
    assert.equal(answer.status, 'denied');
    const consent = (await request(server.realmUrl, 'GET', `/api/bots/${echo.botId}/consent`, { token: member.token })).body;
    assert.equal(consent.decision, 'denied');
    assert.equal(consent.scopes.interactions, false);
    await settle();
    assert.deepEqual(seen, []);
  });

  test('a hidden channel cannot be used to reach the bot', async () => {
    const hidden = (await request(server.realmUrl, 'POST', '/api/channels', { token: admin.token, body: { name: 'staff-bots' } })).body;
    const roles = (await request(server.realmUrl, 'GET', '/api/roles?all=1', { token: admin.token })).body as any[];
    const everyone = roles.find((role) => role.is_default);
    await request(server.realmUrl, 'PUT', `/api/channels/${hidden.id}/permissions`, { token: admin.token, body: { overwrites: [{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 1 }] } });
    const member = await registerLocalUser(server, 'outsider');
    await request(server.realmUrl, 'PUT', `/api/bots/${echo.botId}/consent`, { token: member.token, body: { decision: 'allowed', scopes: { interactions: true } } });
    const socket = await connectSocket(server.realmUrl, member.token);
    const answer = await emitWithAck(socket, 'interaction:invoke', { botId: echo.botId, command: 'echo', channelId: hidden.id, options: { text: 'x' } });
    assert.equal(answer.status, 'error');
  });

  test('Bot DMs: with private messages allowed the bot writes and answers; unread counts until read', async () => {
    const member = await registerLocalUser(server, 'dmer');
    const socket = await connectSocket(server.realmUrl, member.token);
    const invocation = { botId: echo.botId, command: 'echo', channelId: general.id, options: { text: 'secret note', private: true } };
    await request(server.realmUrl, 'PUT', `/api/bots/${echo.botId}/consent`, { token: member.token, body: { decision: 'allowed', scopes: { interactions: true, private_messages: false } } });
    const refusedReply = await emitWithAck(socket, 'bot:dm:reply', { botId: echo.botId, content: 'hi' });
    assert.equal(refusedReply.status, 'error');

    await request(server.realmUrl, 'PUT', `/api/bots/${echo.botId}/consent`, { token: member.token, body: { decision: 'allowed', scopes: { interactions: true, private_messages: true } } });
    const dm = nextEvent(socket, 'bot:dm');
    assert.equal((await emitWithAck(socket, 'interaction:invoke', invocation)).status, 'ok');
    assert.equal((await dm).content, 'secret note');
    let conversations = (await request(server.realmUrl, 'GET', '/api/bots/dms', { token: member.token })).body;
    assert.equal(conversations[0].botId, echo.botId);
    assert.equal(conversations[0].unread, 1);

    const answer = nextEvent(socket, 'bot:dm', (payload: any) => payload.content === 'You said: thanks');
    const reply = await emitWithAck(socket, 'bot:dm:reply', { botId: echo.botId, content: 'thanks' });
    assert.equal(reply.status, 'ok');
    await answer;
    const { messages } = (await request(server.realmUrl, 'GET', `/api/bots/dms/${echo.botId}`, { token: member.token })).body;
    assert.deepEqual(messages.map((message: any) => [message.sender, message.content]), [['bot', 'secret note'], ['user', 'thanks'], ['bot', 'You said: thanks']]);
    assert.equal((await request(server.realmUrl, 'POST', `/api/bots/dms/${echo.botId}/read`, { token: member.token })).status, 200);
    conversations = (await request(server.realmUrl, 'GET', '/api/bots/dms', { token: member.token })).body;
    assert.equal(conversations[0].unread, 0);
    const other = await registerLocalUser(server, 'nosy');
    assert.deepEqual((await request(server.realmUrl, 'GET', `/api/bots/dms/${echo.botId}`, { token: other.token })).body.messages, []);
  });

  test('bot administration: create shows the token once, toggles and deletion are audited', async () => {
    const created = await request(server.realmUrl, 'POST', '/api/bots', { token: admin.token, body: { username: 'helper_bot', requestedScopes: ['profile'] } });
    assert.equal(created.status, 201, JSON.stringify(created.body));
    assert.match(created.body.token, /^whb_/);
    assert.deepEqual(created.body.bot.requestedScopes, ['interactions', 'profile']);
    const listed = (await request(server.realmUrl, 'GET', '/api/bots', { token: admin.token })).body.bots;
    assert.ok(!JSON.stringify(listed).includes(created.body.token));
    for (const body of [{ username: 'ab' }, { username: 'has space' }, { username: 'helper_bot' }, { username: 'admin' }, { username: 'okname', requestedScopes: ['everything'] }]) {
      assert.ok([400, 409].includes((await request(server.realmUrl, 'POST', '/api/bots', { token: admin.token, body })).status), JSON.stringify(body));
    }
    const id = created.body.bot.id;
    assert.equal((await request(server.realmUrl, 'PATCH', `/api/bots/${id}`, { token: admin.token, body: { enabled: false } })).body.bot.enabled, false);
    const profile = await request(server.realmUrl, 'PATCH', `/api/bots/${id}/profile`, { token: admin.token, body: { displayName: 'Helper', bio: 'Helps.' } });
    assert.equal(profile.body.bot.displayName, 'Helper');
    const regenerated = await request(server.realmUrl, 'POST', `/api/bots/${id}/regenerate-token`, { token: admin.token });
    assert.notEqual(regenerated.body.token, created.body.token);
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/bots/${echo.botId}`, { token: admin.token })).status, 400, 'the realm\'s own bot is disabled, not deleted');
    assert.equal((await request(server.realmUrl, 'DELETE', `/api/bots/${id}`, { token: admin.token })).status, 200);
    const log = (await request(server.realmUrl, 'GET', '/api/moderation/audit-log?action_types=BOT_CREATE,BOT_DISABLE,BOT_TOKEN_REGENERATE,BOT_DELETE', { token: admin.token })).body;
    assert.deepEqual(log.logs.map((entry: any) => entry.action_type), ['BOT_DELETE', 'BOT_TOKEN_REGENERATE', 'BOT_DISABLE', 'BOT_CREATE']);
  });

  test('a disabled echo bot drops out of the command list and refuses invocations', async () => {
    const socket = await connectSocket(server.realmUrl, admin.token);
    const updated = nextEvent(socket, 'bots:commands_updated');
    await request(server.realmUrl, 'PATCH', `/api/bots/${echo.botId}`, { token: admin.token, body: { enabled: false } });
    await updated;
    assert.deepEqual((await request(server.realmUrl, 'GET', '/api/bots/commands', { token: admin.token })).body.commands, []);
    const answer = await emitWithAck(socket, 'interaction:invoke', { botId: echo.botId, command: 'echo', channelId: general.id, options: { text: 'x' } });
    assert.equal(answer.status, 'bot_offline');
    assert.equal(answer.bot.displayName, 'Echo', 'the client names the bot that is offline');
    await request(server.realmUrl, 'PATCH', `/api/bots/${echo.botId}`, { token: admin.token, body: { enabled: true } });
  });
});
