import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { channelByName, closeSockets, loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

describe('welcome board', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  let roles: any[];
  let singleRequired: any;
  let multiple: any;
  const answers: Record<string, any> = {};

  const adminCall = (method: string, path: string, body?: unknown) => request(server.realmUrl, method, path, { token: admin.token, body });

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    roles = (await adminCall('GET', '/api/roles?all=1')).body;
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  test('the board cannot be enabled before it has two questions and a rule', async () => {
    assert.equal((await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true })).status, 400);
    singleRequired = (await adminCall('POST', '/api/admin/welcome/questions', { question: 'What brings you here?', allow_multiple: false, required: true })).body;
    multiple = (await adminCall('POST', '/api/admin/welcome/questions', { question: 'What do you play?', allow_multiple: true, required: false })).body;
    assert.equal((await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true })).status, 400, 'no rules yet');
    const rules = await adminCall('PUT', '/api/admin/welcome/rules', { rulesMode: 'markdown', rulesMarkdown: '   ', rules: [] });
    assert.equal(rules.status, 200);
    assert.equal((await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true })).status, 400, 'blank markdown is no rule');
    await adminCall('PUT', '/api/admin/welcome/rules', { rulesMode: 'structured', rulesMarkdown: '', rules: [{ id: 'r1', content: 'Be kind', position: 0 }] });
    const unanswered = await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true });
    assert.equal(unanswered.status, 400, 'the required question has no answer yet');
    assert.deepEqual(unanswered.body.problems, ['The required question "What brings you here?" has no answers']);
    assert.equal((await adminCall('GET', '/api/admin/welcome')).body.ready, false);
  });

  test('answers may grant only roles the editor could hand out, and reveal only text channels', async () => {
    const moderatorRole = roles.find((role) => role.name === 'Moderator');
    const adminRole = roles.find((role) => role.name === 'Admin');
    const lounge = await channelByName(server, admin.token, 'Lounge');
    const secret = (await adminCall('POST', '/api/channels', { name: 'gamers' })).body;
    const everyone = roles.find((role) => role.is_default);
    await adminCall('PUT', `/api/channels/${secret.id}/permissions`, { overwrites: [{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 1 }] });
    answers.play = (await adminCall('POST', `/api/admin/welcome/questions/${singleRequired.id}/answers`, { text: 'To play', emoji: '🎮', role_ids: [moderatorRole.id], channel_ids: [secret.id] })).body;
    answers.chat = (await adminCall('POST', `/api/admin/welcome/questions/${singleRequired.id}/answers`, { text: 'To chat' })).body;
    answers.chess = (await adminCall('POST', `/api/admin/welcome/questions/${multiple.id}/answers`, { text: 'Chess', emoji: ':knight:' })).body;
    answers.go = (await adminCall('POST', `/api/admin/welcome/questions/${multiple.id}/answers`, { text: 'Go' })).body;
    assert.deepEqual(answers.play.role_ids, [moderatorRole.id]);
    assert.equal((await adminCall('GET', '/api/admin/welcome')).body.ready, true);
    assert.equal((await adminCall('POST', `/api/admin/welcome/questions/${multiple.id}/answers`, { text: 'x', channel_ids: [lounge.id] })).status, 400);
    assert.equal((await adminCall('POST', `/api/admin/welcome/questions/${multiple.id}/answers`, { text: 'x', role_ids: [everyone.id] })).status, 400);

    // A role manager below the Admin role cannot make an answer that hands out Admin.
    const managerRole = (await adminCall('POST', '/api/admin/roles', { name: 'Board Keeper', permissions: 2 ** 41 + 1, position: 15 })).body;
    const keeper = await registerLocalUser(server, 'keeper');
    await adminCall('PUT', `/api/admin/users/${keeper.user.id}/roles`, { roleIds: [managerRole.id] });
    const sneaky = await request(server.realmUrl, 'PUT', `/api/admin/welcome/answers/${answers.chat.id}`, { token: keeper.token, body: { role_ids: [adminRole.id] } });
    assert.equal(sneaky.status, 403);
    assert.deepEqual((await adminCall('GET', '/api/admin/welcome')).body.questions[0].answers[1].role_ids, []);
  });

  test('reordering takes every question exactly once', async () => {
    const bad: unknown[] = [[singleRequired.id], [singleRequired.id, singleRequired.id], [singleRequired.id, 999999], [multiple.id, singleRequired.id, 5]];
    for (const ids of bad) assert.equal((await adminCall('PUT', '/api/admin/welcome/questions/reorder', { ids })).status, 400, JSON.stringify(ids));
    const reordered = await adminCall('PUT', '/api/admin/welcome/questions/reorder', { ids: [multiple.id, singleRequired.id] });
    assert.deepEqual(reordered.body.map((question: any) => question.id), [multiple.id, singleRequired.id]);
    await adminCall('PUT', '/api/admin/welcome/questions/reorder', { ids: [singleRequired.id, multiple.id] });
  });

  test("reordering a question's answers takes each of its answers exactly once", async () => {
    const path = `/api/admin/welcome/questions/${multiple.id}/answers/reorder`;
    const bad: unknown[] = [[answers.go.id], [answers.go.id, answers.go.id], [answers.go.id, answers.play.id], [answers.go.id, answers.chess.id, 999999]];
    for (const ids of bad) assert.equal((await adminCall('PUT', path, { ids })).status, 400, JSON.stringify(ids));
    const reordered = await adminCall('PUT', path, { ids: [answers.go.id, answers.chess.id] });
    assert.deepEqual(reordered.body.map((answer: any) => answer.id), [answers.go.id, answers.chess.id]);
    const stored = (await adminCall('GET', '/api/admin/welcome')).body.questions.find((question: any) => question.id === multiple.id);
    assert.deepEqual(stored.answers.map((answer: any) => answer.text), ['Go', 'Chess']);
    await adminCall('PUT', path, { ids: [answers.chess.id, answers.go.id] });
  });

  test('an answer reveals only channels its editor reads; a reset leaves its maker through; completing needs the board on', async () => {
    const secret = await channelByName(server, admin.token, 'gamers');
    const general = await channelByName(server, admin.token, 'general');
    const readerRole = (await adminCall('POST', '/api/admin/roles', { name: 'Board Reader', permissions: 2 ** 41 + 3, position: 15 })).body;
    const editor = await registerLocalUser(server, 'editor');
    await adminCall('PUT', `/api/admin/users/${editor.user.id}/roles`, { roleIds: [readerRole.id] });
    const editorCall = (method: string, path: string, body?: unknown) => request(server.realmUrl, method, path, { token: editor.token, body });

    const hidden = await editorCall('POST', `/api/admin/welcome/questions/${multiple.id}/answers`, { text: 'Secret', channel_ids: [secret.id] });
    assert.equal(hidden.status, 400, 'a channel hidden from the editor');
    assert.equal((await editorCall('PUT', `/api/admin/welcome/answers/${answers.go.id}`, { channel_ids: [secret.id] })).status, 400);
    const visible = await editorCall('POST', `/api/admin/welcome/questions/${multiple.id}/answers`, { text: 'General', channel_ids: [general.id] });
    assert.equal(visible.status, 201, JSON.stringify(visible.body));
    await adminCall('DELETE', `/api/admin/welcome/answers/${visible.body.id}`);

    const member = await registerLocalUser(server, 'waiting');
    assert.equal((await editorCall('POST', '/api/admin/welcome/reset-onboarding')).status, 200);
    assert.equal((await editorCall('GET', '/api/auth/me')).body.user.onboardingCompleted, true, 'the editor is not sent back to the board');
    assert.equal((await request(server.realmUrl, 'GET', '/api/auth/me', { token: member.token })).body.user.onboardingCompleted, false);

    // The board is off: nothing is granted, whatever the answers would reveal.
    const completed = await request(server.realmUrl, 'POST', '/api/welcome/complete', { token: member.token, body: { answers: { [singleRequired.id]: answers.play.id } } });
    assert.equal(completed.status, 409, JSON.stringify(completed.body));
    assert.ok(!(await request(server.realmUrl, 'GET', '/api/channels', { token: member.token })).body.some((channel: any) => channel.name === 'gamers'));
  });

  test('a newcomer meets the enabled board; members see no role or channel grants', async () => {
    assert.equal((await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true, welcome_board_bg: '/uploads/server/nothing.png' })).status, 200);
    assert.equal((await request(server.realmUrl, 'GET', '/api/server')).body.welcomeBoardEnabled, true);
    const newcomer = await registerLocalUser(server, 'newcomer');
    assert.equal(newcomer.user.onboardingCompleted, false);
    const board = (await request(server.realmUrl, 'GET', '/api/welcome/settings', { token: newcomer.token })).body;
    assert.equal(board.bg, '/uploads/server/nothing.png');
    assert.deepEqual(board.questions.map((question: any) => question.question), ['What brings you here?', 'What do you play?']);
    assert.ok(!JSON.stringify(board).includes('role_ids'));
    assert.equal(board.rules[0].content, 'Be kind');
  });

  const choiceRules: [string, () => Record<string, unknown>, number][] = [
    ['a required question left out', () => ({ [multiple.id]: [answers.chess.id] }), 400],
    ['a required question answered with null', () => ({ [singleRequired.id]: null }), 400],
    ['a list for a single-choice question', () => ({ [singleRequired.id]: [answers.play.id] }), 400],
    ['one id for a multiple-choice question', () => ({ [singleRequired.id]: answers.chat.id, [multiple.id]: answers.chess.id }), 400],
    ['an answer of another question', () => ({ [singleRequired.id]: answers.chess.id }), 400],
    ['an answer named twice', () => ({ [singleRequired.id]: answers.chat.id, [multiple.id]: [answers.go.id, answers.go.id] }), 400],
    ['an unknown question', () => ({ [singleRequired.id]: answers.chat.id, 999999: null }), 400],
    ['the optional question skipped', () => ({ [singleRequired.id]: answers.chat.id }), 200],
    ['several answers to the multiple-choice question', () => ({ [singleRequired.id]: answers.chat.id, [multiple.id]: [answers.chess.id, answers.go.id] }), 200],
    ['the optional question undone', () => ({ [singleRequired.id]: answers.chat.id, [multiple.id]: [] }), 200],
  ];
  for (const [name, choices, status] of choiceRules) {
    test(`completing the board with ${name} answers ${status}`, async () => {
      const member = await registerLocalUser(server, 'answering');
      const answer = await request(server.realmUrl, 'POST', '/api/welcome/complete', { token: member.token, body: { answers: choices() } });
      assert.equal(answer.status, status, JSON.stringify(answer.body));
      const me = (await request(server.realmUrl, 'GET', '/api/auth/me', { token: member.token })).body.user;
      assert.equal(me.onboardingCompleted, status === 200);
    });
  }

  test('the chosen answer grants its role and reveals its channel, once', async () => {
    const member = await registerLocalUser(server, 'player');
    assert.ok(!(await request(server.realmUrl, 'GET', '/api/channels', { token: member.token })).body.some((channel: any) => channel.name === 'gamers'));
    const done = await request(server.realmUrl, 'POST', '/api/welcome/complete', { token: member.token, body: { answers: { [singleRequired.id]: answers.play.id } } });
    assert.equal(done.status, 200, JSON.stringify(done.body));
    const me = (await request(server.realmUrl, 'GET', '/api/auth/me', { token: member.token })).body.user;
    assert.deepEqual(me.roleIds.filter((id: number) => id === answers.play.role_ids[0]), answers.play.role_ids);
    assert.ok((await request(server.realmUrl, 'GET', '/api/channels', { token: member.token })).body.some((channel: any) => channel.name === 'gamers'));
    assert.equal((await request(server.realmUrl, 'POST', '/api/welcome/complete', { token: member.token, body: { answers: { [singleRequired.id]: answers.play.id } } })).status, 409);
  });

  test('reset brings every member but the owner back to the board; deleting a question below two switches it off', async () => {
    const member = await registerLocalUser(server, 'returning');
    await request(server.realmUrl, 'POST', '/api/welcome/complete', { token: member.token, body: { answers: { [singleRequired.id]: answers.chat.id } } });
    assert.equal((await adminCall('POST', '/api/admin/welcome/reset-onboarding')).status, 200);
    assert.equal((await request(server.realmUrl, 'GET', '/api/auth/me', { token: member.token })).body.user.onboardingCompleted, false);
    assert.equal((await adminCall('GET', '/api/auth/me')).body.user.onboardingCompleted, true);
    const removed = await adminCall('DELETE', `/api/admin/welcome/questions/${multiple.id}`);
    assert.equal(removed.body.enabled, false);
    assert.equal((await request(server.realmUrl, 'GET', '/api/server')).body.welcomeBoardEnabled, false);
  });
});

describe('a welcome board that members could not get through is never on', () => {
  let server: TestServer;
  let admin: { token: string; user: any };
  const adminCall = (method: string, path: string, body?: unknown) => request(server.realmUrl, method, path, { token: admin.token, body });

  before(async () => {
    server = await startServer();
    admin = await loginAdmin(server);
    await adminCall('PUT', '/api/admin/welcome/rules', { rulesMode: 'markdown', rulesMarkdown: 'Be kind', rules: [] });
  });
  after(async () => {
    closeSockets();
    await server.stop();
  });

  /** Two questions: a required one with one answer, an optional one with none; then the board is switched on. */
  async function enabledBoard() {
    for (const question of (await adminCall('GET', '/api/admin/welcome')).body.questions) await adminCall('DELETE', `/api/admin/welcome/questions/${question.id}`);
    const required = (await adminCall('POST', '/api/admin/welcome/questions', { question: 'Pick one', required: true })).body;
    const answer = (await adminCall('POST', `/api/admin/welcome/questions/${required.id}/answers`, { text: 'This one' })).body;
    const optional = (await adminCall('POST', '/api/admin/welcome/questions', { question: 'Anything else?' })).body;
    assert.equal((await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true })).status, 200);
    return { required, answer, optional };
  }

  const edits: [string, (board: Awaited<ReturnType<typeof enabledBoard>>) => Promise<unknown>, string][] = [
    ['the last answer of a required question is deleted', (board) => adminCall('DELETE', `/api/admin/welcome/answers/${board.answer.id}`), 'Pick one'],
    ['a question without answers is made required', (board) => adminCall('PUT', `/api/admin/welcome/questions/${board.optional.id}`, { required: true }), 'Anything else?'],
  ];
  for (const [name, edit, stuck] of edits) {
    test(`when ${name}, the board switches off and cannot be switched on again`, async () => {
      const board = await enabledBoard();
      await edit(board);
      assert.equal((await request(server.realmUrl, 'GET', '/api/server')).body.welcomeBoardEnabled, false);
      const again = await adminCall('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true });
      assert.equal(again.status, 400);
      assert.deepEqual(again.body.problems, [`The required question "${stuck}" has no answers`]);
    });
  }
});
