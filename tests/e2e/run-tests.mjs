// Runs one end-to-end suite with node's test runner (tools/node-test-run.mjs).
//   node run-tests.mjs <suite> <test files...>
// Tests get two minutes each by default: a desktop test starts the program and its page.
// The JUnit report, when asked for, is e2e-<suite>.xml.
import { existsSync } from 'node:fs';
import { runNodeTests } from '../../tools/node-test-run.mjs';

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

runNodeTests({ files, reportName: `e2e-${suite}`, defaultTimeoutMs: 120000 });
