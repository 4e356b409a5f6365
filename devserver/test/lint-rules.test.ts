// The lint rule that keeps SQL in the store/ modules, run on small sources placed where a route,
// a socket handler or a store module would be.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';

// Compiled to dist/test/, two levels below the folder that holds eslint.config.js.
const projectRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const eslint = new ESLint({ cwd: projectRoot });

const routeHeader = `import type { RealmContext } from '../context.js';\ndeclare const ctx: RealmContext;\n`;

const cases: { name: string; file: string; source: string; rule: string | null }[] = [
  {
    name: 'a route that prepares a statement',
    file: 'src/realm/routes/fixture.ts',
    source: `${routeHeader}export const names = () => ctx.db.prepare('SELECT name FROM channels').all();\n`,
    rule: 'no-restricted-syntax',
  },
  {
    name: 'a route that prepares through an alias of the handle',
    file: 'src/realm/routes/fixture.ts',
    source: `${routeHeader}const database = ctx.db;\nexport const count = () => database.prepare('SELECT COUNT(*) FROM users').get();\n`,
    rule: 'no-restricted-syntax',
  },
  {
    name: 'a route that reaches prepare by its name in brackets',
    file: 'src/realm/routes/fixture.ts',
    source: `${routeHeader}export const names = () => ctx.db['prepare']('SELECT name FROM channels').all();\n`,
    rule: 'no-restricted-syntax',
  },
  {
    name: 'a socket handler that runs SQL text',
    file: 'src/realm/socket/fixture.ts',
    source: `${routeHeader}export const wipe = () => ctx.db.exec('DELETE FROM reactions');\n`,
    rule: 'no-restricted-syntax',
  },
  {
    name: 'a central route that opens a transaction',
    file: 'src/central/routes/fixture.ts',
    source: `import type { CentralContext } from '../context.js';\ndeclare const ctx: CentralContext;\nexport const run = (work: () => void) => ctx.db.transaction(work)();\n`,
    rule: 'no-restricted-syntax',
  },
  {
    name: 'a service that sets a pragma',
    file: 'src/realm/fixture.ts',
    source: `${routeHeader.replace('../context.js', './context.js')}export const version = () => ctx.db.pragma('user_version');\n`,
    rule: 'no-restricted-syntax',
  },
  {
    name: 'a route that opens the database itself',
    file: 'src/realm/routes/fixture.ts',
    source: `import Database from 'better-sqlite3';\nexport const open = (path: string) => new Database(path);\n`,
    rule: 'no-restricted-imports',
  },
  {
    name: 'the same statement in a store module',
    file: 'src/realm/store/fixture.ts',
    source: `import type { Db } from '../../shared/store/database.js';\nexport const names = (db: Db) => db.prepare('SELECT name FROM channels').all();\n`,
    rule: null,
  },
  {
    name: 'a route that calls a store function',
    file: 'src/realm/routes/fixture.ts',
    source: `${routeHeader}import { listChannels } from '../store/channels.js';\nexport const names = () => listChannels(ctx.db).map((row) => row.name);\n`,
    rule: null,
  },
  {
    name: 'a route that matches a regular expression literal',
    file: 'src/realm/routes/fixture.ts',
    source: `export const code = (text: string) => /^code-(\\w+)$/.exec(text)?.[1];\n`,
    rule: null,
  },
];

describe('SQL stays in the store modules', () => {
  for (const { name, file, source, rule } of cases) {
    it(`${rule ? 'rejects' : 'accepts'} ${name}`, async () => {
      const [result] = await eslint.lintText(source, { filePath: join(projectRoot, file) });
      const rules = result.messages.map((message) => message.ruleId ?? message.message);
      if (rule) {
        assert.ok(rules.includes(rule), `expected ${rule}, got ${JSON.stringify(rules)}`);
        assert.ok(result.messages.some((message) => /store\/ module/.test(message.message)), 'the message says where SQL belongs');
      } else {
        assert.deepEqual(rules, []);
      }
    });
  }
});
