// `npm run e2e`: runs the end-to-end tests in e2e/ with Node's test runner against the
// built dist/ (run `npm run build` first); JUnit XML goes to WRENHOLD_TEST_RESULTS when set.
// `npm run e2e -- chat.test.mjs markup.test.mjs` runs only the files named.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
if (!existsSync(join(root, 'dist/index.html'))) {
  console.error('dist/ is missing: run `npm run build` before `npm run e2e`.');
  process.exit(1);
}
// The sign-in tests start the local server from its build; build it when a checkout has none yet.
const devserverRoot = join(root, '..', 'devserver');
if (!existsSync(join(devserverRoot, 'dist/src/main.js')) && existsSync(join(devserverRoot, 'node_modules'))) {
  console.log('building the local server for the sign-in tests');
  const built = spawnSync('npm', ['run', '--silent', 'build'], { cwd: devserverRoot, stdio: 'inherit', timeout: 300_000 });
  if (built.status !== 0) process.exit(built.status ?? 1);
}
const only = process.argv.slice(2);
const files = readdirSync(join(root, 'e2e'))
  .filter((name) => name.endsWith('.test.mjs') && (only.length === 0 || only.includes(name)))
  .map((name) => join('e2e', name));

// The browser tests share two cores with other work; one file at a time keeps them steady.
// Each test and hook carries its own deadline (e2e/harness.mjs), so a page that never
// shows what a test waits for fails that test by name. Node applies --test-timeout to
// every test file as a whole: it bounds a file that hangs outside any test, for example on
// a browser process left behind. No --test-force-exit: it ends the run before the JUnit
// reporter has written anything, and the summary would then count no browser test at all.
const FILE_TIMEOUT_MS = 5 * 60_000;
const args = ['--test', '--test-concurrency=1', `--test-timeout=${FILE_TIMEOUT_MS}`, '--test-reporter=spec', '--test-reporter-destination=stdout'];
const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
if (resultsDir) {
  mkdirSync(resultsDir, { recursive: true });
  args.push('--test-reporter=junit', `--test-reporter-destination=${join(resultsDir, 'webclient-e2e.xml')}`);
}
// A last bound for the whole run, far above the sum of the per-test deadlines.
const RUN_TIMEOUT_MS = 25 * 60_000;
const result = spawnSync(process.execPath, [...args, ...files], { stdio: 'inherit', cwd: root, timeout: RUN_TIMEOUT_MS, killSignal: 'SIGKILL' });
if (result.error) console.error(`end-to-end run stopped: ${result.error.message}`);
process.exit(result.status ?? 1);
