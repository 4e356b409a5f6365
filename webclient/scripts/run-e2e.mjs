// `npm run e2e`: runs the end-to-end tests in e2e/ with Node's test runner against the
// built dist/ (run `npm run build` first); JUnit XML goes to WRENHOLD_TEST_RESULTS when set.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
if (!existsSync(join(root, 'dist/index.html'))) {
  console.error('dist/ is missing: run `npm run build` before `npm run e2e`.');
  process.exit(1);
}
const files = readdirSync(join(root, 'e2e'))
  .filter((name) => name.endsWith('.test.mjs'))
  .map((name) => join('e2e', name));

// The browser tests share two cores with other work; one file at a time keeps them steady.
const args = ['--test', '--test-concurrency=1', '--test-reporter=spec', '--test-reporter-destination=stdout'];
const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
if (resultsDir) {
  mkdirSync(resultsDir, { recursive: true });
  args.push('--test-reporter=junit', `--test-reporter-destination=${join(resultsDir, 'webclient-e2e.xml')}`);
}
const result = spawnSync(process.execPath, [...args, ...files], { stdio: 'inherit', cwd: root });
process.exit(result.status ?? 1);
