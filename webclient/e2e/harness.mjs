import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../scripts/browser.mjs';
import { startStaticServer } from './staticServer.mjs';

export const webclientRoot = join(dirname(fileURLToPath(import.meta.url)), '..');
export const distDir = join(webclientRoot, 'dist');
export const artifactsDir = join(webclientRoot, 'test-artifacts');

/** Deadline of each test (`it(name, TEST_OPTIONS, fn)`): a hang fails that test by name. */
export const TEST_OPTIONS = { timeout: 30_000 };
/** Deadline of the hooks that start and stop the browser (`before(fn, HOOK_OPTIONS)`). */
export const HOOK_OPTIONS = { timeout: 60_000 };
// Waits inside a test end well before the test's own deadline, so a failure names the
// element that never came.
const ACTION_TIMEOUT_MS = 15_000;

export async function openHarness(serverOptions) {
  const server = await startStaticServer(distDir, serverOptions);
  const browser = await launchBrowser();
  return {
    server,
    browser,
    /**
     * A page in a context of its own (no storage shared with other tests) that records
     * uncaught errors; init scripts run before the client on every load.
     */
    async newPage(...initScripts) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      context.setDefaultTimeout(ACTION_TIMEOUT_MS);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      for (const script of initScripts) await page.addInitScript(script);
      return { page, errors };
    },
    async close() {
      await browser.close().catch(() => {});
      await server.close();
    },
  };
}

/** Runs before the client: skips the start splash like a soft reload does. */
export const skipSplash = () => sessionStorage.setItem('wrenhold.softReloadBypassSplash', '1');

export function artifactPath(name) {
  mkdirSync(artifactsDir, { recursive: true });
  return join(artifactsDir, name);
}
