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

test("a webhook's stored posts are taken from the member who made the webhook, and nothing pointing at messages is lost", () => {
  const dir = mkdtempSync(join(tmpdir(), 'wrenhold-migrate-'));
  try {
    const path = join(dir, 'realm.sqlite');
    // The first six migrations: the schema before webhook posts lost their author.
    const old = openDatabase(path, realmMigrations.slice(0, 6));
    old.prepare("INSERT INTO users (username, account_type, created_at, status) VALUES ('maker', 'local', 1, 'dnd')").run();
    old.prepare("INSERT INTO channels (name, type, created_at) VALUES ('general', 'basic', 1)").run();
    const insert = old.prepare('INSERT INTO messages (channel_id, user_id, content, created_at, webhook_id, author_name) VALUES (1, 1, ?, 1, ?, ?)');
    insert.run('by the member', null, null);
    insert.run('by the webhook', 7, 'CI');
    insert.run('deleted last', null, null);
    old.prepare('DELETE FROM messages WHERE id = 3').run();
    old.prepare("INSERT INTO reactions (message_id, user_id, emoji, created_at) VALUES (2, 1, '👍', 1)").run();
    old.prepare('INSERT INTO pins (channel_id, message_id, pinned_by, pinned_at) VALUES (1, 2, 1, 1)').run();
    old.close();

    const db = openDatabase(path, realmMigrations);
    assert.deepEqual(db.prepare('SELECT id, user_id, webhook_id FROM messages ORDER BY id').all(), [
      { id: 1, user_id: 1, webhook_id: null },
      { id: 2, user_id: null, webhook_id: 7 },
    ]);
    assert.equal((db.prepare('SELECT COUNT(*) AS n FROM reactions').get() as { n: number }).n, 1);
    assert.equal((db.prepare('SELECT status FROM users').get() as { status: string }).status, 'sleeping', 'an earlier presence word is carried over');
    assert.equal((db.prepare('SELECT COUNT(*) AS n FROM pins').get() as { n: number }).n, 1);
    assert.equal(db.pragma('foreign_keys', { simple: true }), 1, 'foreign keys are enforced again after migrating');
    const next = db.prepare("INSERT INTO messages (channel_id, user_id, content, created_at) VALUES (1, 1, 'new', 2)").run();
    assert.equal(Number(next.lastInsertRowid), 4, 'the id of a deleted message is not handed out again');
    db.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
