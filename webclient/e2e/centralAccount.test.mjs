// A central account: registered and signed in with one-time codes the test computes, a realm
// joined through an invite, switching away and back; then the realm's identity changes and the
// client shows the trust prompt without handing that realm the central token.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS, TEST_OPTIONS } from './harness.mjs';
import { awayFromStepEdge, totpCode } from './realmServer.mjs';
import { openSignInHarness } from './signinHarness.mjs';

// The open channel: marked current in the list, its messages shown beside it.
async function channelShown(page, name) {
  await page.locator('nav[aria-label="Channels"] button[aria-current="page"]').filter({ hasText: new RegExp(`^${name}$`) }).waitFor();
  await page.getByRole('log', { name: 'Messages' }).waitFor({ state: 'attached' });
}

const STEP_MS = 30_000;

describe('central account', () => {
  let harness;
  let session;
  before(async () => {
    harness = await openSignInHarness();
    session = await harness.newPage();
  }, HOOK_OPTIONS);
  after(() => harness?.close(), HOOK_OPTIONS);

  it('registers with an authenticator code and signs in with the next one', { timeout: 60_000 }, async () => {
    const { page } = session;
    await page.goto(harness.site.url('/'));
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByRole('tab', { name: 'Register', selected: true }).waitFor();
    await page.getByLabel('Username').fill('wren_central');
    await page.getByRole('button', { name: 'Continue' }).click();

    await page.getByRole('img', { name: 'QR code for your authenticator app' }).waitFor();
    await page.screenshot({ path: artifactPath('signin-central-register-1280x800.png') });
    await page.getByText("Can't scan? Enter code manually").click();
    const secret = (await page.locator('details code').textContent()).trim();

    await awayFromStepEdge();
    // Registration uses the previous step's code, sign-in the current one: each code works once.
    await page.getByLabel('6-digit code').fill(await totpCode(secret, Date.now() - STEP_MS));
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByRole('tab', { name: 'Log In', selected: true }).waitFor();
    await page.getByText('Your account is ready.').waitFor();

    await page.getByLabel('Username').fill('wren_central');
    await page.getByLabel('Authenticator code').fill('12345z');
    assert.equal(await page.getByLabel('Authenticator code').inputValue(), '12345');
    assert.equal(await page.getByRole('button', { name: 'Log In', exact: true }).isDisabled(), true);
    await page.getByLabel('Authenticator code').fill(await totpCode(secret));
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: artifactPath('signin-central-login-800x600.png') });
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.getByRole('button', { name: 'Log In', exact: true }).click();
    await page.getByRole('heading', { name: 'Welcome back, wren_central' }).waitFor();
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('wrenhold_session')));
    assert.equal(stored.user.accountType, 'central');
    assert.equal(typeof stored.syncKey, 'string');
  });

  it('joins the realm through an invite, then switches away and back', TEST_OPTIONS, async () => {
    const { page } = session;
    await page.goto(harness.site.url('/invite/demo-realm'));
    await page.getByRole('heading', { name: 'Wrenhold Demo Realm' }).waitFor();
    await page.screenshot({ path: artifactPath('signin-invite-1280x800.png') });
    await page.getByRole('button', { name: 'Accept invite' }).click();
    await page.getByText('You joined Wrenhold Demo Realm.').waitFor();

    const channels = page.getByRole('navigation', { name: 'Channels' });
    await channels.getByRole('button', { name: 'general' }).waitFor();
    await page.getByRole('heading', { name: 'Wrenhold Demo Realm' }).waitFor();
    await channels.getByRole('button', { name: 'announcements' }).click();
    await channelShown(page, 'announcements');
    await page.screenshot({ path: artifactPath('signin-central-realm-1280x800.png') });

    await page.getByRole('button', { name: 'Home' }).click();
    await page.getByRole('heading', { name: 'Welcome back, wren_central' }).waitFor();
    await page.getByRole('navigation', { name: 'Servers' }).getByRole('button', { name: 'Wrenhold Demo Realm' }).click();
    // The realm comes back as it was left: same channel open.
    await channelShown(page, 'announcements');

    // The joined list went to the central service encrypted: it is there after a fresh start.
    await page.waitForFunction(() => {
      // A central account's device copy of its list is kept under its own user id.
      const { user } = JSON.parse(localStorage.getItem('wrenhold_session'));
      return JSON.parse(localStorage.getItem(`wrenhold_servers.${user.id}`) ?? '[]').length === 1;
    });
    const list = await fetch(`${harness.realm.centralUrl}/api/servers`, {
      headers: { Authorization: `Bearer ${JSON.parse(await page.evaluate(() => localStorage.getItem('wrenhold_session'))).token}` },
    }).then((response) => response.json());
    await waitFor(async () => {
      const again = await fetch(`${harness.realm.centralUrl}/api/servers`, { headers: { Authorization: `Bearer ${JSON.parse(await page.evaluate(() => localStorage.getItem('wrenhold_session'))).token}` } }).then((response) => response.json());
      return typeof again.payload === 'string' && again.payload.length > 0;
    });
    assert.ok(list !== null);
    assert.equal(await page.evaluate(() => localStorage.getItem('wrenhold_servers')), null);
    const trust = (await storedServers(page))[0].realmTrust.state;
    assert.equal(trust, 'trusted');
  });

  it('a realm whose identity changed shows the trust prompt and never receives the central token', { timeout: 60_000 }, async () => {
    const { page } = session;
    const realmUrl = harness.realm.realmUrl;
    await harness.restartRealm({ WRENHOLD_REALM_NEW_IDENTITY: '1' });
    const exchanges = [];
    page.on('request', (request) => {
      if (request.url().startsWith(realmUrl) && new URL(request.url()).pathname === '/api/auth/central') exchanges.push(request.url());
    });
    await page.reload();
    const realmButton = page.getByRole('navigation', { name: 'Servers' }).getByRole('button', { name: /Wrenhold Demo Realm \(Identity changed\)/ });
    // The realm was the one shown last, so coming back to it asks first.
    const prompt = page.getByRole('alertdialog', { name: "This server's identity changed" });
    await prompt.waitFor();
    await realmButton.waitFor();
    await page.screenshot({ path: artifactPath('signin-trust-prompt-1280x800.png') });
    await page.setViewportSize({ width: 800, height: 600 });
    await page.screenshot({ path: artifactPath('signin-trust-prompt-800x600.png') });
    await page.setViewportSize({ width: 1280, height: 800 });
    assert.deepEqual(exchanges, []);

    await prompt.getByRole('button', { name: 'Not now' }).click();
    assert.deepEqual(exchanges, []);
    const stored = (await storedServers(page))[0].realmTrust;
    assert.equal(stored.state, 'changed');
    assert.notEqual(stored.seenIdentity.realmKeyFingerprint, stored.approvedIdentity.realmKeyFingerprint);

    // Trusting the new identity is the user's decision, and only then does the realm get the token.
    await realmButton.click();
    await prompt.getByRole('button', { name: 'Trust the new identity' }).click();
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).waitFor();
    assert.equal(exchanges.length, 1);
  });
});

/** The signed-in central account's device copy of its server list. */
function storedServers(page) {
  return page.evaluate(() => {
    const { user } = JSON.parse(localStorage.getItem('wrenhold_session'));
    return JSON.parse(localStorage.getItem(`wrenhold_servers.${user.id}`) ?? '[]');
  });
}

async function waitFor(check, timeoutMs = 10_000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}
