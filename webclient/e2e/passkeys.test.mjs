// Passkeys of a central account in Chromium's virtual authenticator: added from the user
// settings, then used to sign in without a one-time code.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { awayFromStepEdge, totpCode } from './realmServer.mjs';
import { openSignInHarness } from './signinHarness.mjs';

async function registerCentralAccount(centralUrl, username) {
  const post = (path, body) =>
    fetch(`${centralUrl}${path}`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) }).then(async (response) => {
      assert.equal(response.status, 200, `${path}: ${await response.clone().text()}`);
      return response.json();
    });
  const { pendingId, manualCode } = await post('/api/register/start', { username });
  await awayFromStepEdge();
  await post('/api/register/confirm', { pendingId, totpCode: await totpCode(manualCode, Date.now() - 30_000) });
  return manualCode;
}

describe('passkeys', () => {
  let harness;
  before(async () => {
    harness = await openSignInHarness();
  }, HOOK_OPTIONS);
  after(() => harness?.close(), HOOK_OPTIONS);

  it('adds a passkey in the settings and signs in with it', { timeout: 60_000 }, async () => {
    const secret = await registerCentralAccount(harness.realm.centralUrl, 'key_wren');
    const { context, page, errors } = await harness.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('WebAuthn.enable');
    const { authenticatorId } = await cdp.send('WebAuthn.addVirtualAuthenticator', {
      options: { protocol: 'ctap2', transport: 'internal', hasResidentKey: true, hasUserVerification: true, isUserVerified: true, automaticPresenceSimulation: true },
    });
    const site = harness.site.url('/').replace('127.0.0.1', 'localhost');

    await page.goto(site);
    await page.getByRole('button', { name: 'Sign in' }).click();
    await page.getByLabel('Username').fill('key_wren');
    await page.getByLabel('Authenticator code').fill(await totpCode(secret));
    await page.getByRole('button', { name: 'Log In', exact: true }).click();
    await page.getByRole('heading', { name: 'Welcome back, key_wren' }).waitFor();

    await page.getByRole('button', { name: 'User settings' }).click();
    const settings = page.getByRole('dialog', { name: 'User Settings' });
    await settings.getByRole('heading', { name: 'Passkeys and security keys' }).waitFor();
    await settings.getByLabel('Name').fill('Test key');
    await settings.getByRole('button', { name: 'Add passkey' }).click();
    await settings.getByText('Test key').waitFor();
    assert.equal((await cdp.send('WebAuthn.getCredentials', { authenticatorId })).credentials.length, 1);
    await page.screenshot({ path: artifactPath('signin-passkey-settings-1280x800.png') });
    await settings.getByRole('button', { name: 'Close' }).click();

    await page.getByRole('button', { name: 'Sign out' }).first().click();
    await page.getByRole('button', { name: 'Sign in' }).click();
    await page.getByLabel('Username').fill('key_wren');
    await page.getByRole('button', { name: 'Use passkey / security key' }).click();
    await page.getByRole('heading', { name: 'Welcome back, key_wren' }).waitFor();
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('wrenhold_session')));
    assert.equal(stored.user.username, 'key_wren');
    assert.equal(typeof stored.syncKey, 'string');
    assert.deepEqual(errors, []);
  });
});
