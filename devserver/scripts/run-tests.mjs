// Runs the compiled test files with node's test runner; with WRENHOLD_TEST_RESULTS set,
// a JUnit report is written there as well. Each test has a deadline (WRENHOLD_TEST_TIMEOUT_MS,
// default one minute; tools/test-deadline.mjs applies it) so a hang fails with the test's name
// instead of holding the whole run; a test file as a whole gets five times that, which ends a file
// whose hang left sockets or children open.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const testDir = join(import.meta.dirname, '..', 'dist', 'test');
const files = readdirSync(testDir).filter((name) => name.endsWith('.test.js')).sort().map((name) => join(testDir, name));
const testTimeoutMs = Number(process.env.WRENHOLD_TEST_TIMEOUT_MS ?? 60000);
if (!Number.isInteger(testTimeoutMs) || testTimeoutMs <= 0) {
  console.error(`WRENHOLD_TEST_TIMEOUT_MS must be a positive number of milliseconds, not "${process.env.WRENHOLD_TEST_TIMEOUT_MS}"`);
  process.exit(2);
}
const args = [
  '--test',
  '--test-concurrency=1',
  `--import=${pathToFileURL(join(import.meta.dirname, '..', '..', 'tools', 'test-deadline.mjs')).href}`,
  `--test-timeout=${testTimeoutMs * 5}`,
  '--test-reporter=spec',
  '--test-reporter-destination=stdout',
];
const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
if (resultsDir) {
  mkdirSync(resultsDir, { recursive: true });
  args.push('--test-reporter=junit', `--test-reporter-destination=${join(resultsDir, 'devserver.xml')}`);
}
const run = spawnSync(process.execPath, [...args, ...files], {
  stdio: 'inherit',
  env: { ...process.env, WRENHOLD_TEST_TIMEOUT_MS: String(testTimeoutMs) },
});
process.exit(run.status ?? 1);
