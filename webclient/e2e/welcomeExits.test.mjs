// The welcome board never locks a member out of the window: a board they cannot finish (a
// required question left without answers, a state the realm no longer lets an editor make, so
// the test writes it into the realm's database) still leaves "Back to servers" and "Sign out" in
// reach, and a completion the realm refuses reloads the board instead of repeating an error.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { registerCentral, signInCentral } from './centralAccounts.mjs';
import { realmApi } from './realmMember.mjs';
import { devserverMain } from './realmServer.mjs';
import { openSignInHarness } from './signinHarness.mjs';

const CASE_OPTIONS = { timeout: 90_000 };
const REALM_NAME = 'Wrenhold Demo Realm';
const FAILED = 'Something went wrong. Please try again.';

const board = (page) => page.getByRole('dialog', { name: 'Welcome board' });
const rail = (page) => page.getByRole('navigation', { name: 'Servers' });

/** The realm's own database, opened beside the running server (SQLite takes both). */
function openRealmDatabase(dataDir) {
  const Database = createRequire(devserverMain)('better-sqlite3');
  return new Database(join(dataDir, 'realm.sqlite'));
}

/** A fresh central member who accepts the realm's invite and so meets its board. */
async function newMemberAtBoard(harness, username) {
  const secret = await registerCentral(harness.realm.centralUrl, username);
  const { page } = await harness.newPage();
  await signInCentral(page, harness.site.url('/'), username, secret);
  await page.goto(harness.site.url('/invite/demo-realm'));
  await page.getByRole('button', { name: 'Accept invite' }).click();
  await board(page).getByRole('heading', { name: `Arriving at ${REALM_NAME}` }).waitFor();
  return page;
}

describe('ways out of the welcome board', () => {
  let harness;
  let requiredQuestionId;

  before(async () => {
    harness = await openSignInHarness();
    const { realmUrl, adminPassword } = harness.realm;
    const token = (await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: adminPassword } })).token;
    const call = (method, path, body) => realmApi(realmUrl, method, path, { token, body });
    const why = await call('POST', '/api/admin/welcome/questions', { question: 'What brings you here?', allow_multiple: false, required: true });
    const games = await call('POST', '/api/admin/welcome/questions', { question: 'What do you play?', allow_multiple: true, required: false });
    await call('POST', `/api/admin/welcome/questions/${why.id}/answers`, { text: 'To chat', emoji: null });
    await call('POST', `/api/admin/welcome/questions/${games.id}/answers`, { text: 'Chess' });
    await call('PUT', '/api/admin/welcome/rules', { rulesMode: 'structured', rulesMarkdown: '', rules: [{ id: 'kind', content: 'Be kind to each other', position: 0 }] });
    await call('PUT', '/api/admin/welcome/settings', { welcome_board_enabled: true });
    requiredQuestionId = why.id;
  }, { timeout: 90_000 });
  after(() => harness?.close(), HOOK_OPTIONS);

  it('a completion the realm refuses reloads the board, which then lets the member in', CASE_OPTIONS, async () => {
    const page = await newMemberAtBoard(harness, 'refused_member');
    let refusals = 0;
    await page.route('**/api/welcome/complete', (route) => {
      refusals += 1;
      return route.fulfill({ status: 409, contentType: 'application/json', body: JSON.stringify({ error: 'Onboarding already completed' }) });
    });
    const flow = board(page);
    const walkThrough = async () => {
      await flow.getByRole('button', { name: 'Continue' }).click();
      await flow.getByRole('button', { name: 'To chat' }).click();
      await flow.getByRole('button', { name: 'Next' }).click();
      await flow.getByRole('button', { name: 'Skip' }).click();
      await flow.getByLabel('I have read and agree to the rules').check();
      await flow.getByRole('button', { name: 'Enter the Realm' }).click();
    };
    await walkThrough();
    await flow.getByText('This Realm changed its welcome board. Please go through it again.').waitFor();
    await flow.getByRole('heading', { name: `Arriving at ${REALM_NAME}` }).waitFor();
    assert.equal(refusals, 1);
    assert.equal(await page.getByText(FAILED).count(), 0);
    await page.screenshot({ path: artifactPath('welcome-refused-1280x800.png') });

    // Once the realm takes the answers, the member is in.
    await page.unroute('**/api/welcome/complete');
    await walkThrough();
    await flow.waitFor({ state: 'detached' });
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).waitFor();
    await page.context().close();
  });

  it('a board that cannot be finished still lets the member go back to the servers and sign out', CASE_OPTIONS, async () => {
    const db = openRealmDatabase(harness.realm.dataDir);
    try {
      db.prepare('DELETE FROM welcome_answers WHERE question_id = ?').run(requiredQuestionId);
    } finally {
      db.close();
    }
    const page = await newMemberAtBoard(harness, 'stuck_member');
    const flow = board(page);
    await flow.getByRole('button', { name: 'Continue' }).click();
    await flow.getByRole('heading', { name: 'What brings you here?' }).waitFor();
    assert.equal(await flow.getByRole('button', { name: 'Next' }).isDisabled(), true, 'no answer to choose');
    assert.equal(await flow.getByRole('button', { name: 'Skip' }).count(), 0, 'a required question has no Skip');
    await page.screenshot({ path: artifactPath('welcome-stuck-1280x800.png') });

    await flow.getByRole('button', { name: 'Back to servers' }).click();
    await page.getByRole('heading', { name: 'Welcome back, stuck_member' }).waitFor();
    assert.equal(await flow.count(), 0, 'the board is gone with its realm');

    // The realm is still in the rail; going back meets the board again, and sign-out works from it.
    await rail(page).getByRole('button', { name: new RegExp(REALM_NAME) }).click();
    await flow.getByRole('heading', { name: `Arriving at ${REALM_NAME}` }).waitFor();
    await flow.getByRole('button', { name: 'Sign out' }).click();
    await page.getByRole('button', { name: 'Sign in', exact: true }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('wrenhold_session')), null);
    assert.equal(await page.getByText(FAILED).count(), 0);
    await page.context().close();
  });
});
