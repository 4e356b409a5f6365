// A new user connects to a realm server by address, creates a local account and lands in the
// realm; a reload keeps the session. Screens are captured at two window sizes.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS, TEST_OPTIONS } from './harness.mjs';
import { openSignInHarness } from './signinHarness.mjs';

// The open channel: marked current in the list, its messages shown beside it.
async function channelShown(page, name) {
  await page.locator('nav[aria-label="Channels"] button[aria-current="page"]').filter({ hasText: new RegExp(`^${name}$`) }).waitFor();
  await page.getByRole('log', { name: 'Messages' }).waitFor({ state: 'attached' });
}

describe('local realm account', () => {
  let harness;
  before(async () => {
    harness = await openSignInHarness();
  }, HOOK_OPTIONS);
  after(() => harness?.close(), HOOK_OPTIONS);

  it('registers on the realm, shows its name and channels, and stays signed in after a reload', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill(harness.realm.realmUrl);
    await page.getByRole('button', { name: 'Connect' }).click();

    await page.getByRole('heading', { name: 'Wrenhold Demo Realm' }).waitFor();
    await page.screenshot({ path: artifactPath('signin-realm-login-1280x800.png') });
    await page.getByRole('tab', { name: 'Register' }).click();

    // The form's own checks speak before anything is sent.
    await page.getByLabel('Username').fill('ab');
    await page.getByLabel('Password', { exact: true }).fill('secret-pass');
    await page.getByLabel('Confirm password').fill('secret-pass');
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByRole('alert').filter({ hasText: 'Username must be 3-32 characters' }).waitFor();

    await page.getByLabel('Username').fill('wren_tester');
    await page.getByLabel('Confirm password').fill('other-pass');
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByRole('alert').filter({ hasText: 'Passwords do not match' }).waitFor();

    await page.getByLabel('Confirm password').fill('secret-pass');
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: artifactPath('signin-realm-register-800x600.png') });
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.getByRole('button', { name: 'Create account' }).click();

    const channels = page.getByRole('navigation', { name: 'Channels' });
    await page.getByRole('heading', { name: 'Wrenhold Demo Realm' }).waitFor();
    for (const name of ['general', 'random', 'announcements']) await channels.getByRole('button', { name }).waitFor();
    await channelShown(page, 'general');
    await page.screenshot({ path: artifactPath('signin-realm-view-1280x800.png') });

    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('wrenhold_session')));
    assert.equal(stored.serverUrl, harness.realm.realmUrl);
    assert.equal(stored.user.username, 'wren_tester');
    assert.equal(stored.user.accountType, 'local');

    await channels.getByRole('button', { name: 'random' }).click();
    await channelShown(page, 'random');

    await page.reload();
    await page.getByRole('heading', { name: 'Wrenhold Demo Realm' }).waitFor();
    await channelShown(page, 'random');
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: artifactPath('signin-realm-view-800x600.png') });
    assert.deepEqual(errors, []);
  });

  it('shows the realm\'s error for a wrong password and loses nothing typed', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage({ width: 800, height: 600 });
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill(harness.realm.realmUrl);
    await page.getByRole('button', { name: 'Connect' }).click();
    await page.getByLabel('Username').fill('admin');
    await page.getByLabel('Password', { exact: true }).fill('not-the-password');
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.getByRole('alert').filter({ hasText: 'Invalid username or password' }).waitFor();
    assert.equal(await page.getByLabel('Username').inputValue(), 'admin');
    await page.screenshot({ path: artifactPath('signin-realm-error-800x600.png') });
    assert.equal(await page.evaluate(() => localStorage.getItem('wrenhold_session')), null);
  });

  it('says so when no realm answers at the address', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage();
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill('http://127.0.0.1:9');
    await page.getByRole('button', { name: 'Connect' }).click();
    await page.getByRole('alert').filter({ hasText: 'Could not connect to server' }).waitFor();
    await page.getByRole('button', { name: 'Choose another server' }).click();
    await page.getByLabel('Realm server URL').waitFor();
  });
});
