// The closing line of `./wrenhold test` from a folder of reports and the suites that exited
// non-zero: every failure counted once, and every failing suite named.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

const summaryScript = path.join(import.meta.dirname, 'test-summary.mjs');

const passing = (name) => `<testcase name="${name}"/>`;
const failing = (name) => `<testcase name="${name}"><failure message="x">boom</failure></testcase>`;
const report = (...cases) => `<?xml version="1.0"?><testsuites><testsuite>${cases.join('')}</testsuite></testsuites>`;

function summarize(reports, failedSuites) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-summary-'));
  try {
    for (const [name, xml] of Object.entries(reports)) writeFileSync(path.join(folder, `${name}.xml`), xml);
    const run = spawnSync(process.execPath, [summaryScript, folder, ...failedSuites], { encoding: 'utf8', timeout: 10000 });
    const lines = run.stdout.trim().split('\n');
    return { status: run.status, lines, last: lines.at(-1) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const cases = [
  {
    name: 'all reports pass and no suite failed',
    reports: { ctest: report(passing('a'), passing('b')), devserver: report(passing('c')) },
    failedSuites: [],
    status: 0,
    last: '3 passed, 0 failed',
    named: [],
  },
  {
    name: 'a failing case in a suite that exited non-zero counts once',
    reports: { format: report(failing('format')), ctest: report(passing('a')) },
    failedSuites: ['format'],
    status: 1,
    last: '1 passed, 1 failed',
    named: ['suite format failed: 1 failing test case'],
  },
  {
    name: 'a suite that crashed without a report counts as one failure',
    reports: { ctest: report(passing('a')) },
    failedSuites: ['e2e-shell'],
    status: 1,
    last: '1 passed, 1 failed',
    named: ['suite e2e-shell exited with an error outside its test cases'],
  },
  {
    name: 'a suite does not take the failures of another whose name it begins',
    reports: { 'webclient-e2e': report(failing('page')), 'webclient-unit': report(passing('a')) },
    failedSuites: ['webclient-e2e', 'webclient'],
    status: 1,
    last: '1 passed, 2 failed',
    named: ['suite webclient-e2e failed: 1 failing test case', 'suite webclient exited with an error outside its test cases'],
  },
  {
    name: 'a failing report is named even when its suite exited zero',
    reports: { devserver: report(failing('x'), failing('y'), passing('z')) },
    failedSuites: [],
    status: 1,
    last: '1 passed, 2 failed',
    named: ['suite devserver failed: 2 failing test cases'],
  },
  {
    name: 'skipped and not-run cases are neither passes nor failures',
    reports: { ctest: report(passing('a'), '<testcase name="b"><skipped/></testcase>', '<testcase name="c" status="notrun"/>') },
    failedSuites: [],
    status: 0,
    last: '1 passed, 0 failed, 2 skipped',
    named: [],
  },
];

describe('test summary', () => {
  for (const { name, reports, failedSuites, status, last, named } of cases) {
    it(name, () => {
      const result = summarize(reports, failedSuites);
      assert.equal(result.last, last);
      assert.equal(result.status, status);
      assert.deepEqual(result.lines.slice(0, -1), named);
    });
  }
});
