import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { realmMigrations } from '../src/realm/store/schema.js';
import { deleteExpiredVoiceMessages, insertMessage, pageOfMessages } from '../src/realm/store/messages.js';
import { forgetUnusedChatUploads, insertUpload } from '../src/realm/store/uploads.js';
import { Db, openDatabase } from '../src/shared/store/database.js';

const NOW_MS = 1_700_000_000_000;

describe('voice message expiry in the store', () => {
  let dir: string;
  let db: Db;
  const names = { shared: 'SHAREDSHAREDSHAREDSHARED.webm', alone: 'ALONEALONEALONEALONEALON.webm' };
  const attachment = (name: string) => ({ url: `/uploads/chat/${name}`, mime: 'audio/webm', size: 1, thumbnailUrl: null });
  const send = (content: string, voiceExpiresAt: number | null, files: string[] = []) =>
    insertMessage(db, {
      channelId: 1, threadId: null, userId: 1, content, attachments: files.map(attachment), replyTo: null, nsfwTags: [],
      voiceExpiresAt, clientNonce: null, createdAt: 1,
    });

  before(() => {
    dir = mkdtempSync(join(tmpdir(), 'wrenhold-expiry-'));
    db = openDatabase(join(dir, 'realm.sqlite'), realmMigrations);
    db.prepare("INSERT INTO users (username, account_type, created_at) VALUES ('owner', 'local', 1)").run();
    db.prepare("INSERT INTO channels (name, type, created_at) VALUES ('general', 'basic', 1)").run();
    for (const name of Object.values(names)) {
      insertUpload(db, { userId: 1, folder: 'chat', storedName: name, originalName: 'voice-message.webm', mime: 'audio/webm', size: 1, createdAt: 1 });
    }
    send('plain', null);
    send('expired a moment ago', NOW_MS - 1, [names.alone, names.shared]);
    send('expires right now', NOW_MS);
    send('still playing', NOW_MS + 60_000, [names.shared]);
  });
  after(() => {
    db.close();
    rmSync(dir, { recursive: true, force: true });
  });

  test('history leaves out voice messages whose expiry has passed, even before the sweep ran', () => {
    const listed = pageOfMessages(db, 1, null, null, 50, NOW_MS).map((message) => message.content);
    assert.deepEqual(listed, ['plain', 'still playing']);
  });

  test('the sweep removes exactly the expired ones and frees only recordings nothing else uses', () => {
    const removed = deleteExpiredVoiceMessages(db, NOW_MS);
    assert.deepEqual(removed.map((message) => message.id), [2, 3]);
    assert.deepEqual(removed[0].attachments.map((file) => file.url), [attachment(names.alone).url, attachment(names.shared).url]);
    assert.deepEqual(forgetUnusedChatUploads(db, [names.alone, names.shared]), [names.alone]);
    assert.deepEqual(deleteExpiredVoiceMessages(db, NOW_MS), [], 'a second sweep finds nothing');
    assert.deepEqual(pageOfMessages(db, 1, null, null, 50, 0).map((message) => message.content), ['plain', 'still playing']);
  });
});
