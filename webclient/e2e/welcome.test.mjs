// The welcome board end to end: the owner sets up two questions and a rule through the realm's
// API, switches the board on in the Welcome Board section, and a new member who joins through an
// invite walks through it, enters, and holds the role (and sees the channel) an answer grants.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { realmApi } from './realmMember.mjs';
import { awayFromStepEdge, totpCode } from './realmServer.mjs';
import { openSignInHarness } from './signinHarness.mjs';

const STEP_MS = 30_000;
const TEST_OPTIONS = { timeout: 45_000 };
const JOIN_OPTIONS = { timeout: 90_000 };
const SECRET_CHANNEL = 'players-lounge';

const channelList = (page) => page.getByRole('navigation', { name: 'Channels' });
const board = (page) => page.getByRole('dialog', { name: 'Welcome board' });

describe('welcome board', () => {
  let harness;
  let owner;
  let ownerToken;
  let grantedRole;
  let inviteCode;

  before(async () => {
    harness = await openSignInHarness();
    const { realmUrl, adminPassword } = harness.realm;
    ownerToken = (await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: adminPassword } })).token;
    const call = (method, path, body) => realmApi(realmUrl, method, path, { token: ownerToken, body });

    // A channel nobody sees until an answer reveals it, and a role an answer grants.
    const roles = await call('GET', '/api/roles?all=1');
    const everyone = roles.find((role) => role.is_default);
    grantedRole = roles.find((role) => role.name === 'Moderator');
    const secret = await call('POST', '/api/channels', { name: SECRET_CHANNEL });
    await call('PUT', `/api/channels/${secret.id}/permissions`, { overwrites: [{ target_type: 'role', target_id: everyone.id, allow: 0, deny: 1 }] });

    const why = await call('POST', '/api/admin/welcome/questions', { question: 'What brings you here?', allow_multiple: false, required: true });
    const games = await call('POST', '/api/admin/welcome/questions', { question: 'What do you play?', allow_multiple: true, required: false });
    await call('POST', `/api/admin/welcome/questions/${why.id}/answers`, { text: 'To play', emoji: '🎮', role_ids: [grantedRole.id], channel_ids: [secret.id] });
    await call('POST', `/api/admin/welcome/questions/${why.id}/answers`, { text: 'To chat', emoji: null });
    await call('POST', `/api/admin/welcome/questions/${games.id}/answers`, { text: 'Chess' });
    await call('POST', `/api/admin/welcome/questions/${games.id}/answers`, { text: 'Go' });
    await call('PUT', '/api/admin/welcome/rules', { rulesMode: 'structured', rulesMarkdown: '', rules: [{ id: 'kind', content: 'Be kind to each other', position: 0 }] });
    inviteCode = (await call('POST', '/api/invites', { channelId: null, maxUses: 0, expiresIn: null })).code;

    owner = await harness.newPage();
    const { page } = owner;
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill(realmUrl);
    await page.getByRole('button', { name: 'Connect' }).click();
    await page.getByLabel('Username').fill('admin');
    await page.getByLabel('Password', { exact: true }).fill(adminPassword);
    await page.getByRole('button', { name: 'Log In' }).click();
    await channelList(page).waitFor();
  }, { timeout: 90_000 });
  after(() => harness?.close(), HOOK_OPTIONS);

  it('the owner switches the board on in its section, which then shows it enabled', TEST_OPTIONS, async () => {
    const { page } = owner;
    await page.getByTitle('Open Realm Settings').click();
    const settings = page.getByRole('dialog', { name: 'Realm Settings' });
    const navItem = settings.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: 'Welcome Board' });
    await navItem.click();
    await settings.getByText('Not Configured').waitFor();
    await settings.getByText('Board is configured and ready to enable.').waitFor();
    assert.equal(await settings.getByRole('textbox', { name: 'Question 1' }).inputValue(), 'What brings you here?');

    const toggle = settings.getByRole('switch', { name: 'Enable Welcome Board' });
    await toggle.click();
    await settings.getByText('Enabled', { exact: true }).waitFor();
    assert.equal(await toggle.getAttribute('aria-checked'), 'true');
    // The section list marks the welcome section while the board is on.
    await page.waitForFunction(() => document.querySelector('nav[aria-label="Settings sections"] button[data-enabled="true"]')?.textContent?.includes('Welcome Board'));
    assert.equal((await realmApi(harness.realm.realmUrl, 'GET', '/api/server')).welcomeBoardEnabled, true);
    await page.screenshot({ path: artifactPath('welcome-editor-1280x800.png') });
  });

  it('a new member who joins through an invite walks through the board and gets what the answer grants', JOIN_OPTIONS, async () => {
    const { page } = await harness.newPage();
    await page.goto(harness.site.url('/'));
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByLabel('Username').fill('newcomer');
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByText("Can't scan? Enter code manually").click();
    const secret = (await page.locator('details code').textContent()).trim();
    await awayFromStepEdge();
    await page.getByLabel('6-digit code').fill(await totpCode(secret, Date.now() - STEP_MS));
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByText('Your account is ready.').waitFor();
    await page.getByLabel('Username').fill('newcomer');
    await page.getByLabel('Authenticator code').fill(await totpCode(secret));
    await page.getByRole('button', { name: 'Log In', exact: true }).click();
    await page.getByRole('heading', { name: 'Welcome back, newcomer' }).waitFor();

    await page.goto(harness.site.url(`/invite/${inviteCode}`));
    await page.getByRole('button', { name: 'Accept invite' }).click();

    const flow = board(page);
    await flow.getByRole('heading', { name: 'Arriving at Wrenhold Demo Realm' }).waitFor();
    await flow.getByRole('button', { name: 'Continue' }).click();

    await flow.getByText('Question 1 of 2').waitFor();
    await flow.getByRole('heading', { name: 'What brings you here?' }).waitFor();
    const next = flow.getByRole('button', { name: 'Next' });
    assert.equal(await flow.getByRole('button', { name: 'Skip' }).count(), 0, 'a required question cannot be skipped');
    assert.equal(await next.isDisabled(), true);
    const play = flow.getByRole('button', { name: 'To play' });
    await play.click();
    assert.equal(await next.isDisabled(), false);
    await play.click();
    assert.equal(await next.isDisabled(), true, 'clicking the chosen answer again clears it');
    await play.click();
    await next.click();

    await flow.getByText('Question 2 of 2').waitFor();
    await flow.getByText('Select all that apply').waitFor();
    await flow.getByRole('button', { name: 'Chess' }).click();
    await flow.getByRole('button', { name: 'Go' }).click();
    assert.equal(await flow.getByRole('button', { name: 'Chess' }).getAttribute('aria-pressed'), 'true');
    await flow.getByRole('button', { name: 'Finish' }).click();

    await flow.getByRole('heading', { name: 'Realm Rules' }).waitFor();
    await flow.getByText('Be kind to each other').waitFor();
    const enter = flow.getByRole('button', { name: 'Enter the Realm' });
    assert.equal(await enter.isDisabled(), true);
    await flow.getByLabel('I have read and agree to the rules').check();
    await page.screenshot({ path: artifactPath('welcome-flow-rules-1280x800.png') });
    await enter.click();

    await flow.waitFor({ state: 'detached' });
    await channelList(page).getByRole('button', { name: SECRET_CHANNEL }).waitFor();
    const members = await realmApi(harness.realm.realmUrl, 'GET', '/api/admin/users', { token: ownerToken });
    const newcomer = (Array.isArray(members) ? members : members.users).find((member) => member.username === 'newcomer');
    assert.ok(newcomer.roleIds.includes(grantedRole.id), 'the chosen answer granted its role');
    await page.reload();
    await channelList(page).getByRole('button', { name: 'general' }).waitFor();
    assert.equal(await board(page).count(), 0, 'the board is not shown again');
  });
});
