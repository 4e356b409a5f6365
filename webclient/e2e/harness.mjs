import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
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

/**
 * The natural width of the picture `locator` shows once it has loaded, or 0 when it has not loaded
 * within `timeout` (an image can be in the page well before its file has arrived).
 */
export async function loadedImageWidth(locator, timeout = 8_000) {
  const handle = await locator.elementHandle({ timeout });
  try {
    await locator.page().waitForFunction((element) => element.complete && element.naturalWidth > 0, handle, { timeout });
  } catch {
    return 0;
  }
  return handle.evaluate((element) => element.naturalWidth);
}
// Waits inside a test end well before the test's own deadline, so a failure names the
// element that never came.
const ACTION_TIMEOUT_MS = 15_000;
// A production build on a busy two-core machine; hooks that build get this much more.
const BUILD_TIMEOUT_MS = 150_000;
/** Deadline of a hook that builds the client once more (`buildForBasePath`). */
export const BUILD_HOOK_OPTIONS = { timeout: BUILD_TIMEOUT_MS + HOOK_OPTIONS.timeout };

// Runs in every page before the client: hands each content security policy violation
// to the harness, whatever the page does to its own globals afterwards.
function forwardPolicyViolations() {
  const report = window.__wrenholdPolicyViolation;
  document.addEventListener('securitypolicyviolation', (event) => {
    report({
      directive: event.effectiveDirective,
      blocked: event.blockedURI,
      sample: event.sample,
      source: `${event.sourceFile}:${event.lineNumber}`,
      page: location.href,
    });
  });
}

/**
 * A static server for `dir` (dist/ by default) and a browser. Every page reports its
 * content security policy violations to the harness; a test that provokes some takes
 * them with `takeViolations()`, and `close()` fails on any that nobody took, so every
 * suite runs with the policy on and shows that the client lives within it.
 */
export async function openHarness(serverOptions = {}, { dir = distDir } = {}) {
  const server = await startStaticServer(dir, serverOptions);
  const browser = await launchBrowser();
  let violations = [];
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
      await context.exposeFunction('__wrenholdPolicyViolation', (violation) => violations.push(violation));
      await context.addInitScript(forwardPolicyViolations);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      for (const script of initScripts) await page.addInitScript(script);
      return { page, errors };
    },
    /** The violations seen so far; they count as expected from here on. */
    takeViolations() {
      const taken = violations;
      violations = [];
      return taken;
    },
    async close() {
      await browser.close().catch(() => {});
      await server.close();
      if (violations.length > 0) {
        throw new Error(`content security policy violations: ${JSON.stringify(violations, null, 2)}`);
      }
    },
  };
}

/** Runs before the client: skips the start splash like a soft reload does. */
export const skipSplash = () => sessionStorage.setItem('wrenhold.softReloadBypassSplash', '1');

export function artifactPath(name) {
  mkdirSync(artifactsDir, { recursive: true });
  return join(artifactsDir, name);
}

/**
 * Builds the client for a web host that mounts it under `basePath` into a fresh folder,
 * as a realm operator would (WRENHOLD_BASE_PATH); `remove()` deletes it.
 */
export function buildForBasePath(basePath) {
  const dir = mkdtempSync(join(tmpdir(), 'wrenhold-dist-'));
  const vite = join(webclientRoot, 'node_modules/vite/bin/vite.js');
  const result = spawnSync(process.execPath, [vite, 'build', '--outDir', dir, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: webclientRoot,
    env: { ...process.env, WRENHOLD_BASE_PATH: basePath },
    encoding: 'utf8',
    timeout: BUILD_TIMEOUT_MS,
    killSignal: 'SIGKILL',
  });
  if (result.status !== 0) {
    rmSync(dir, { recursive: true, force: true });
    throw new Error(`building for ${basePath} failed: ${result.error?.message ?? ''}\n${result.stdout}${result.stderr}`);
  }
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}
