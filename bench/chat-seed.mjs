// Fills a realm's data folder, through the local server's own store layer, with two text channels
// for the chat benchmarks: one of 10,000 messages and one of 50, written by two authors in turns.
// The server must not be running on that folder. Usage:
//   node bench/chat-seed.mjs <data-dir> [long-count] [short-count]
// Needs the built local server (devserver/dist).
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const dist = join(root, 'devserver', 'dist', 'src');

export const LONG_CHANNEL = 'bench-long';
export const SHORT_CHANNEL = 'bench-short';
export const messageText = (channel, index) => `${channel} message ${String(index).padStart(5, '0')}`;

async function storeModules() {
  if (!existsSync(join(dist, 'main.js'))) throw new Error(`${dist} is missing: run "npm run build" in devserver/ first`);
  const load = (path) => import(pathToFileURL(join(dist, path)).href);
  const [{ openDatabase }, { realmMigrations }, { insertChannel }, { insertMessage }] = await Promise.all([
    load('shared/store/database.js'),
    load('realm/store/schema.js'),
    load('realm/store/channels.js'),
    load('realm/store/messages.js'),
  ]);
  return { openDatabase, realmMigrations, insertChannel, insertMessage };
}

/**
 * Adds the two channels to the realm in `dataDir` (made by a first start of the server) with
 * `counts` messages each, one a minute back from now so the newest is the last; `authorIds` take
 * turns in runs of three, as people do, so the list has groups to draw. Returns the channel ids.
 */
export async function seedChatChannels(dataDir, { long = 10_000, short = 50, authorIds } = {}) {
  const { openDatabase, realmMigrations, insertChannel, insertMessage } = await storeModules();
  const db = openDatabase(join(dataDir, 'realm.sqlite'), realmMigrations);
  try {
    const authors = authorIds ?? db.prepare('SELECT id FROM users WHERE left_at IS NULL AND banned = 0 ORDER BY id LIMIT 2').all().map((row) => row.id);
    if (authors.length === 0) throw new Error('the realm has no users yet: start the server once (with its admin) before seeding');
    const category = db.prepare("SELECT id FROM categories WHERE name = 'Text Channels'").get()?.id ?? null;
    const now = Math.floor(Date.now() / 1000);
    const ids = {};
    db.transaction(() => {
      for (const [name, count] of [[LONG_CHANNEL, long], [SHORT_CHANNEL, short]]) {
        const channelId = insertChannel(db, { name, description: `${count} messages for the benchmarks`, type: 'basic', categoryId: category, settings: '{}', createdAt: now });
        for (let index = 1; index <= count; index++) {
          insertMessage(db, {
            channelId, threadId: null, userId: authors[Math.floor(index / 3) % authors.length], content: messageText(name, index),
            attachments: [], replyTo: null, nsfwTags: [], voiceExpiresAt: null, clientNonce: null, createdAt: now - (count - index) * 60,
          });
        }
        ids[name] = channelId;
      }
    })();
    return ids;
  } finally {
    db.close();
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const [dataDir, long, short] = process.argv.slice(2);
  if (!dataDir) {
    console.error('usage: node bench/chat-seed.mjs <data-dir> [long-count] [short-count]');
    process.exit(2);
  }
  const ids = await seedChatChannels(dataDir, { long: Number(long ?? 10_000), short: Number(short ?? 50) });
  console.log(`seeded ${JSON.stringify(ids)} in ${dataDir}`);
}
