// Runs test files with node's test runner the way every node suite here does:
// one file at a time (or `concurrency` files side by side, for suites whose files share
// nothing: no fixed port, no display, no sound server), each test under a deadline (WRENHOLD_TEST_TIMEOUT_MS, or the
// suite's default; tools/test-deadline.mjs applies it) so a hang fails with the test's
// name, and each file under five times that, which ends a file whose hang left sockets
// or children open. Prints node's readable report to stdout; when WRENHOLD_TEST_RESULTS
// names a folder, also writes JUnit XML there as <reportName>.xml. Exits with the
// runner's code.
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export function runNodeTests({ files, reportName, defaultTimeoutMs, concurrency = 1 }) {
  const testTimeoutMs = Number(process.env.WRENHOLD_TEST_TIMEOUT_MS ?? defaultTimeoutMs);
  if (!Number.isInteger(testTimeoutMs) || testTimeoutMs <= 0) {
    console.error(`WRENHOLD_TEST_TIMEOUT_MS must be a positive number of milliseconds, not "${process.env.WRENHOLD_TEST_TIMEOUT_MS}"`);
    process.exit(2);
  }
  const args = [
    '--test',
    `--test-concurrency=${concurrency}`,
    `--import=${pathToFileURL(path.join(here, 'test-deadline.mjs')).href}`,
    `--test-timeout=${testTimeoutMs * 5}`,
    '--test-reporter=spec',
    '--test-reporter-destination=stdout',
  ];
  const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
  if (resultsDir) {
    mkdirSync(resultsDir, { recursive: true });
    args.push('--test-reporter=junit', `--test-reporter-destination=${path.join(resultsDir, `${reportName}.xml`)}`);
  }
  const child = spawn(process.execPath, [...args, ...files], {
    stdio: 'inherit',
    env: { ...process.env, WRENHOLD_TEST_TIMEOUT_MS: String(testTimeoutMs) },
  });
  child.on('exit', (code, signal) => {
    process.exit(code ?? (signal ? 1 : 0));
  });
}
