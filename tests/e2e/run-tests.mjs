// Runs one end-to-end suite with node's test runner.
//   node run-tests.mjs <suite> <test files...>
// Each test has a deadline (WRENHOLD_TEST_TIMEOUT_MS, default two minutes: a desktop test
// starts the program and its page; tools/test-deadline.mjs applies it), so a hang fails with
// the test's name instead of holding the whole run; a test file as a whole gets five times that.
// The second deadline ends a file whose hang left sockets or children open.
// Prints node's readable per-test report to stdout; when WRENHOLD_TEST_RESULTS names a folder,
// also writes JUnit XML there as e2e-<suite>.xml. Exits with the runner's code.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [suite, ...files] = process.argv.slice(2);
if (!suite || files.length === 0) {
  console.error('usage: node run-tests.mjs <suite> <test files...>');
  process.exit(2);
}
const missing = files.filter((file) => !existsSync(file));
if (missing.length > 0) {
  console.error(`no such test file: ${missing.join(', ')}`);
  process.exit(2);
}

const here = path.dirname(fileURLToPath(import.meta.url));
const testDeadline = pathToFileURL(path.join(here, '../../tools/test-deadline.mjs')).href;
const testTimeoutMs = Number(process.env.WRENHOLD_TEST_TIMEOUT_MS ?? 120000);
if (!Number.isInteger(testTimeoutMs) || testTimeoutMs <= 0) {
  console.error(`WRENHOLD_TEST_TIMEOUT_MS must be a positive number of milliseconds, not "${process.env.WRENHOLD_TEST_TIMEOUT_MS}"`);
  process.exit(2);
}

// The machine is shared and every file starts its own browser: one at a time.
const args = [
  '--test',
  '--test-concurrency=1',
  `--import=${testDeadline}`,
  `--test-timeout=${testTimeoutMs * 5}`,
  '--test-reporter=spec',
  '--test-reporter-destination=stdout',
];
const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
if (resultsDir) {
  mkdirSync(resultsDir, { recursive: true });
  args.push('--test-reporter=junit', `--test-reporter-destination=${path.join(resultsDir, `e2e-${suite}.xml`)}`);
}

const child = spawn(process.execPath, [...args, ...files], {
  stdio: 'inherit',
  env: { ...process.env, WRENHOLD_TEST_TIMEOUT_MS: String(testTimeoutMs) },
});
child.on('exit', (code, signal) => {
  process.exit(code ?? (signal ? 1 : 0));
});
