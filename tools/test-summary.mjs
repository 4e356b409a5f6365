// Adds up the JUnit reports of every test suite and prints the closing line
// "N passed, N failed". Suites that exited non-zero without a failing test
// in their report count as one failure each, so a crash is never a pass.
// A suite's report is <suite name>.xml in the results folder.
//   node test-summary.mjs <results folder> [names of suites that exited non-zero...]
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const [folder, ...failedSuites] = process.argv.slice(2);
let passed = 0;
let failed = 0;
let skipped = 0;
const failedBySuite = new Map();

for (const file of readdirSync(folder).filter((name) => name.endsWith('.xml'))) {
  const xml = readFileSync(path.join(folder, file), 'utf8');
  const suite = path.basename(file, '.xml');
  let suiteFailures = 0;
  // Each testcase is either self-closing or runs to its closing tag.
  for (const match of xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const body = match[2] ?? '';
    const notRun = /\bstatus="(notrun|disabled)"/.test(match[0]);
    if (/<(failure|error)\b/.test(body)) {
      failed += 1;
      suiteFailures += 1;
    } else if (/<skipped\b/.test(body) || notRun) {
      skipped += 1;
    } else {
      passed += 1;
    }
  }
  failedBySuite.set(suite, suiteFailures);
}

const failingCases = (count) => `${count} failing test case${count === 1 ? '' : 's'}`;

// Every failing suite is named, whether its report shows the failure or only its exit status.
for (const suite of failedSuites) {
  // Only the suite's own report: "webclient" must not take the failures of "webclient-e2e".
  const reported = failedBySuite.get(suite) ?? 0;
  if (reported > 0) {
    console.log(`suite ${suite} failed: ${failingCases(reported)}`);
  } else {
    console.log(`suite ${suite} exited with an error outside its test cases`);
    failed += 1;
  }
}
for (const [suite, reported] of failedBySuite) {
  if (reported > 0 && !failedSuites.includes(suite)) console.log(`suite ${suite} failed: ${failingCases(reported)}`);
}

console.log(`${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}`);
process.exit(failed > 0 || failedSuites.length > 0 ? 1 : 0);
