import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import type { RealmContext } from '../src/realm/context.js';
import { realmMigrations } from '../src/realm/store/schema.js';
import { seedRealm } from '../src/realm/store/seed.js';
import { runImport } from '../src/realm/templates/import.js';
import { planImport } from '../src/realm/templates/validate.js';
import { openDatabase } from '../src/shared/store/database.js';

test('an import that fails halfway keeps and reports exactly what it made', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'wrenhold-import-'));
  const db = openDatabase(join(dir, 'realm.sqlite'), realmMigrations);
  try {
    await seedRealm(db, false);
    // Stands in for a fault in the middle of the import, such as a full disk.
    db.prepare("CREATE TRIGGER refuse_broken BEFORE INSERT ON channels WHEN NEW.name = 'broken' BEGIN SELECT RAISE(ABORT, 'disk full'); END").run();
    const quiet = { info: () => undefined, warn: () => undefined, error: () => undefined };
    const ctx = { db, logger: quiet } as unknown as RealmContext;
    const checked = planImport({
      name: 'Half Made',
      roles: [{ name: 'Crafter', permissions: '0' }],
      channels: [
        { id: 1, name: 'Hall', type: 4, position: 0 },
        { id: 2, name: 'first', type: 0, position: 1, parent_id: 1 },
        { id: 3, name: 'broken', type: 0, position: 2, parent_id: 1 },
        { id: 4, name: 'never', type: 0, position: 3, parent_id: 1 },
      ],
    });
    assert.ok(checked.ok);
    const result = runImport(ctx, checked.plan);
    assert.equal(result.ok, false);
    assert.ok(!result.ok && /disk full/.test(result.error));
    assert.deepEqual(result.created, { roles: ['Crafter'], categories: ['Hall'], channels: ['first'] });
    const channels = (db.prepare('SELECT name FROM channels ORDER BY id').all() as { name: string }[]).map((row) => row.name);
    assert.deepEqual(channels, ['first'], 'the report matches what the realm now holds');
    const roles = (db.prepare('SELECT name FROM roles ORDER BY id').all() as { name: string }[]).map((row) => row.name);
    assert.deepEqual(roles, ['@everyone', 'Crafter']);
  } finally {
    db.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
