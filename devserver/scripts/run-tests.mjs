// Runs the compiled test files with node's test runner (tools/node-test-run.mjs), each
// test with a one-minute deadline by default; the JUnit report, when asked for, is
// devserver.xml. Two files run side by side: each starts its servers on ports the system
// picks, in a data folder of its own, so they share nothing, and many of them spend their
// time waiting on timers and sockets.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { runNodeTests } from '../../tools/node-test-run.mjs';

const testDir = join(import.meta.dirname, '..', 'dist', 'test');
const files = readdirSync(testDir).filter((name) => name.endsWith('.test.js')).sort().map((name) => join(testDir, name));

runNodeTests({ files, reportName: 'devserver', defaultTimeoutMs: 60000, concurrency: 2 });
