// `npm test`: runs Vitest once; with WRENHOLD_TEST_RESULTS set, also writes JUnit XML there.
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

const args = ['vitest', 'run', ...process.argv.slice(2)];
const resultsDir = process.env.WRENHOLD_TEST_RESULTS;
if (resultsDir) {
  mkdirSync(resultsDir, { recursive: true });
  args.push('--reporter=default', '--reporter=junit', `--outputFile.junit=${join(resultsDir, 'webclient-unit.xml')}`);
}
const result = spawnSync('npx', args, { stdio: 'inherit' });
process.exit(result.status ?? 1);
