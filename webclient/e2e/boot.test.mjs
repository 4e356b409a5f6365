import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { BUILD_HOOK_OPTIONS, HOOK_OPTIONS, TEST_OPTIONS, artifactPath, buildForBasePath, openHarness, skipSplash } from './harness.mjs';

describe('web client boot in Chromium', () => {
  let harness;
  before(async () => {
    harness = await openHarness();
  }, HOOK_OPTIONS);
  after(async () => {
    await harness?.close();
  }, HOOK_OPTIONS);

  it('shows the splash, then the home screen with both choices', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await page.goto(harness.server.url('/'));
    await page.getByTestId('splash').waitFor({ state: 'visible' });
    await page.getByTestId('splash').waitFor({ state: 'detached', timeout: 5000 });

    await page.getByRole('heading', { level: 1, name: 'Your communities, your servers.' }).waitFor();
    await page.getByRole('button', { name: 'Sign in' }).waitFor();
    await page.getByRole('button', { name: 'Create account' }).waitFor();
    const urlField = page.getByLabel('Realm server URL');
    assert.equal(await urlField.getAttribute('placeholder'), 'http://localhost:3000');
    await page.getByRole('button', { name: 'Connect', exact: true }).waitFor();

    const root = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      dark: document.documentElement.classList.contains('dark'),
      theme: document.documentElement.dataset.theme,
      body: document.body.className,
    }));
    assert.deepEqual(root, { lang: 'en', dark: true, theme: 'dark-wren', body: 'compositor-browser' });

    await page.screenshot({ path: artifactPath('home-screen.png') });
    assert.deepEqual(errors, []);
  });

  it('renders only the screen-share wizard in standalone mode', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await page.goto(harness.server.url('/?standalone=screenshare-wizard'));
    await page.getByTestId('screenshare-wizard').waitFor();
    assert.equal(await page.getByTestId('splash').count(), 0);
    assert.equal(await page.getByRole('button', { name: 'Connect', exact: true }).count(), 0);
    assert.equal(await page.locator('#root main').count(), 1);
    assert.deepEqual(errors, []);
  });

  it('shows the load-failure screen when a routed page module cannot load', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage();
    await page.route(/\/assets\/InvitePage-[\w-]+\.js$/, (route) => route.abort());
    await page.goto(harness.server.url('/invite/abc123'));
    await page.getByRole('heading', { name: 'Wrens caught a problem while loading the invite page.' }).waitFor();
    await page.getByText('A client module failed to load. This usually means the app updated but your browser still has older HTML or asset references cached.').waitFor();
    await page.getByRole('button', { name: 'Clear Cache & Reload' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Ignore' }).count(), 0);
    assert.equal(await page.getByTestId('splash').count(), 0, 'no splash on the invite route');
    await page.screenshot({ path: artifactPath('load-failure.png') });
  });

  it('switches theme from the menu, keeps it across a reload', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage(skipSplash);
    await page.goto(harness.server.url('/'));
    await page.getByRole('button', { name: 'Theme' }).click();
    await page.getByRole('menuitemradio', { name: 'Midnight Wren' }).click();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'midnight-wren');
    const accent = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--color-accent').trim());
    assert.equal(accent, '#4f8cff');
    await page.reload();
    await page.getByRole('heading', { level: 1 }).waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'midnight-wren');
  });

  it('renders the home screen in Spanish when the language setting is "es"', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage(skipSplash, () => {
      localStorage.setItem('wrenhold.settings', JSON.stringify({ language: 'es' }));
    });
    await page.goto(harness.server.url('/'));
    await page.getByRole('button', { name: 'Conectar', exact: true }).waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
  });

  it('queues a sound until the first gesture, as the debug global shows', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage(skipSplash);
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    const state = () => page.evaluate(() => window.__wrenholdSoundDebug.state());
    assert.deepEqual(await state(), { unlocked: false, listenersAttached: true, queued: null });
    await page.evaluate(() => window.__wrenholdSoundDebug.test());
    assert.deepEqual((await state()).queued, { type: 'message-in-channel', volumePercent: 60 });
    await page.mouse.click(5, 400);
    assert.deepEqual(await state(), { unlocked: true, listenersAttached: false, queued: null });
  });

  it('soft-reloads on F5: no splash next time, and the refreshing overlay', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage();
    await page.goto(harness.server.url('/'));
    await page.getByTestId('splash').waitFor({ state: 'detached', timeout: 5000 });
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('F5')]);
    await page.getByText('Refreshing Wrenhold...').waitFor();
    assert.equal(await page.getByTestId('splash').count(), 0);
    await page.getByText('Refreshing Wrenhold...').waitFor({ state: 'detached', timeout: 3000 });
    assert.equal(await page.evaluate(() => sessionStorage.getItem('wrenhold.softReloadOverlay')), null);
  });
});

describe('web client built for a sub-path', () => {
  let harness;
  let build;
  before(async () => {
    build = buildForBasePath('/some/base/');
    harness = await openHarness({ prefix: '/some/base/' }, { dir: build.dir });
  }, BUILD_HOOK_OPTIONS);
  after(async () => {
    try {
      await harness?.close();
    } finally {
      build?.remove();
    }
  }, HOOK_OPTIONS);

  it('loads its scripts, styles and icons from the base path', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage(skipSplash);
    const failed = [];
    page.on('requestfailed', (request) => failed.push(request.url()));
    page.on('response', (response) => response.status() >= 400 && failed.push(response.url()));
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    assert.deepEqual(failed, []);
    assert.deepEqual(errors, []);
  });

  for (const [path, page] of [
    // The invite page's heading names the invite's state: looking it up, or why it failed.
    ['invite/abc123', 'invite'],
    ['app/invite/abc123', 'Your communities, your servers.'],
    ['webauthn/device-protection/flow-1', 'Protect this device'],
    ['channels/a/b', 'Your communities, your servers.'],
  ]) {
    it(`opens the deep link ${path} with all assets and no failed request`, TEST_OPTIONS, async () => {
      const { page: tab, errors } = await harness.newPage();
      const failed = [];
      const loaded = [];
      // Only the client's own origin: the invite page asks the central service, which this
      // static harness does not run.
      const own = (url) => new URL(url).origin === new URL(harness.server.url('/')).origin;
      tab.on('requestfailed', (request) => own(request.url()) && failed.push(request.url()));
      tab.on('response', (response) => own(response.url()) && (response.status() >= 400 ? failed : loaded).push(response.url()));
      await tab.goto(harness.server.url(path));
      await tab.getByRole('heading', { level: 1, name: page }).waitFor();
      assert.deepEqual(failed, []);
      const assets = loaded.filter((url) => url.includes('/assets/'));
      assert.ok(assets.length > 0);
      for (const url of assets) assert.ok(url.startsWith(harness.server.url('assets/')), `${url} is under the base path`);
      assert.deepEqual(errors, []);
    });
  }
});
