// The sign-in tests' setting: the built client on a static server, the local server beside it,
// and Chromium told that the client's central origin (localhost:3001) is the local server's
// central port, so the client's build-time address reaches the test's own service.
import { chromium } from 'playwright-core';
import { CHROMIUM_PATH } from '../scripts/browser.mjs';
import { distDir, skipSplash } from './harness.mjs';
import { startRealmServer } from './realmServer.mjs';
import { startStaticServer } from './staticServer.mjs';

export const CENTRAL_ORIGIN_OF_BUILD = 'localhost:3001';
const ACTION_TIMEOUT_MS = 15_000;
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export async function openSignInHarness() {
  const site = await startStaticServer(distDir);
  // Passkeys need a domain, not an address: the same site is also reached as localhost.
  const siteOrigins = [site.origin, site.origin.replace('127.0.0.1', 'localhost')];
  let realm = await startRealmServer({ allowedOrigins: siteOrigins });
  let browser = await launch(realm.centralPort);

  async function launch(centralPort) {
    return chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: [...FLAGS, `--host-resolver-rules=MAP ${CENTRAL_ORIGIN_OF_BUILD} 127.0.0.1:${centralPort}`] });
  }

  return {
    site,
    get realm() {
      return realm;
    },
    async newPage({ width = 1280, height = 800 } = {}) {
      const context = await browser.newContext({ viewport: { width, height } });
      context.setDefaultTimeout(ACTION_TIMEOUT_MS);
      await context.addInitScript(skipSplash);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      return { context, page, errors };
    },
    /** Restarts the local server on the same ports and data, with extra environment. */
    async restartRealm(env = {}) {
      const { centralPort, realmPort, dataDir } = realm;
      await realm.stop({ keepData: true });
      realm = await startRealmServer({ allowedOrigins: siteOrigins, dataDir, centralPort, realmPort, env });
    },
    async close() {
      await browser.close().catch(() => {});
      await realm.stop();
      await site.close();
    },
  };
}

/**
 * Signs `page` in to the harness's realm through the client's own screens (the realm's address, then
 * the account) and waits for the realm's channel list with its #general.
 */
export async function signInThroughClient(harness, page, username, password) {
  await page.goto(harness.site.url('/'));
  await page.getByLabel('Realm server URL').fill(harness.realm.realmUrl);
  await page.getByRole('button', { name: 'Connect' }).click();
  await page.getByLabel('Username').fill(username);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Log In', exact: true }).click();
  await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general', exact: true }).waitFor();
}

/** The same as the realm's seeded owner, `admin`. */
export const signInAsOwner = (harness, page) => signInThroughClient(harness, page, 'admin', harness.realm.adminPassword);
