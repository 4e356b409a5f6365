// Runs the compiled test files with node's test runner; with WRENHOLD_TEST_RESULTS set,
// a JUnit report is written there as well.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const testDir = join(import.meta.dirname, '..', 'dist', 'test');
const files = readdirSync(testDir).filter((name) => name.endsWith('.test.js')).sort().map((name) => join(testDir, name));
const args = ['--test', '--test-concurrency=1', '--test-reporter=spec', '--test-reporter-destination=stdout'];
const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
if (resultsDir) {
  mkdirSync(resultsDir, { recursive: true });
  args.push('--test-reporter=junit', `--test-reporter-destination=${join(resultsDir, 'devserver.xml')}`);
}
const run = spawnSync(process.execPath, [...args, ...files], { stdio: 'inherit' });
process.exit(run.status ?? 1);
