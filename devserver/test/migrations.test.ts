import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { centralMigrations } from '../src/central/store/schema.js';
import { realmMigrations } from '../src/realm/store/schema.js';
import { openDatabase } from '../src/shared/store/database.js';

test('a realm database from the first schema is brought up to date with its rows kept', () => {
  const dir = mkdtempSync(join(tmpdir(), 'wrenhold-migrate-'));
  try {
    const path = join(dir, 'realm.sqlite');
    const old = openDatabase(path, realmMigrations.slice(0, 1));
    old.prepare("INSERT INTO users (username, account_type, created_at) VALUES ('old_user', 'local', 1)").run();
    old.prepare("INSERT INTO channels (name, type, created_at) VALUES ('general', 'basic', 1)").run();
    old.prepare("INSERT INTO messages (channel_id, user_id, content, created_at) VALUES (1, 1, 'kept', 1)").run();
    old.prepare("INSERT INTO uploads (user_id, stored_name, original_name, mime, size, created_at) VALUES (1, 'AAAAAAAAAAAAAAAAAAAAAAAA.png', 'a.png', 'image/png', 1, 1)").run();
    old.close();

    const db = openDatabase(path, realmMigrations);
    assert.equal(db.pragma('user_version', { simple: true }), realmMigrations.length);
    assert.deepEqual(db.prepare('SELECT content, published, scheduled_at FROM messages').get(), { content: 'kept', published: 1, scheduled_at: null });
    assert.equal((db.prepare('SELECT folder FROM uploads').get() as { folder: string }).folder, 'chat');
    db.close();

    const again = openDatabase(path, realmMigrations);
    assert.equal(again.pragma('user_version', { simple: true }), realmMigrations.length, 'a second open applies nothing twice');
    again.close();
    openDatabase(join(dir, 'central.sqlite'), centralMigrations).close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
