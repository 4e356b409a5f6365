import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { DEFAULT_DATA_DIR, parseCommandLine } from '../src/config.js';

const projectRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

describe('command line and environment', () => {
  const cases: [string, string[], NodeJS.ProcessEnv, Partial<{ centralPort: number; realmPort: number; mediaPort: number; dataDir: string; seedAdmin: boolean }>][] = [
    ['defaults', [], {}, { centralPort: 3001, realmPort: 3000, mediaPort: 3002, dataDir: join(projectRoot, '.wrenhold-data'), seedAdmin: true }],
    ['media port', ['--media-port', '4100'], { WRENHOLD_MEDIA_PORT: '4200' }, { mediaPort: 4100 }],
    ['environment', [], { WRENHOLD_CENTRAL_PORT: '4001', WRENHOLD_REALM_PORT: '4000', WRENHOLD_DATA_DIR: '/tmp/wh' }, { centralPort: 4001, realmPort: 4000, dataDir: '/tmp/wh' }],
    ['options win over the environment', ['--realm-port', '5000', '--data-dir', '/tmp/opt'], { WRENHOLD_REALM_PORT: '4000', WRENHOLD_DATA_DIR: '/tmp/wh' }, { realmPort: 5000, dataDir: '/tmp/opt' }],
    ['no demo admin', ['--no-admin'], {}, { seedAdmin: false }],
  ];
  for (const [name, argv, env, expected] of cases) {
    test(name, () => {
      const parsed = parseCommandLine(argv, env);
      assert.equal(parsed.help, false);
      if (!parsed.help) for (const [key, value] of Object.entries(expected)) assert.equal(parsed.config[key as keyof typeof expected], value, key);
    });
  }

  test('the default data folder is .wrenhold-data at the project root', () => {
    assert.equal(DEFAULT_DATA_DIR, join(projectRoot, '.wrenhold-data'));
  });

  const refused: [string, string[], NodeJS.ProcessEnv][] = [
    ['a port out of range', ['--realm-port', '70000'], {}],
    ['a port that is not a number', [], { WRENHOLD_CENTRAL_PORT: 'abc' }],
    ['the same port twice', ['--realm-port', '3005', '--central-port', '3005'], {}],
    ['the media server on the realm\'s port', ['--realm-port', '3005', '--media-port', '3005'], {}],
    ['an unknown option', ['--bogus'], {}],
  ];
  for (const [name, argv, env] of refused) {
    test(`refuses ${name}`, () => assert.throws(() => parseCommandLine(argv, env)));
  }

  test('--help lists the options and their environment variables', () => {
    const main = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'main.js');
    const run = spawnSync(process.execPath, [main, '--help'], { encoding: 'utf8' });
    assert.equal(run.status, 0);
    for (const word of ['--central-port', '--realm-port', '--data-dir', 'WRENHOLD_CENTRAL_PORT', 'WRENHOLD_REALM_PORT', 'WRENHOLD_DATA_DIR']) {
      assert.ok(run.stdout.includes(word), word);
    }
  });
});
