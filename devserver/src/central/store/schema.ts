import type { Migration } from '../../shared/store/database.js';

export const centralMigrations: Migration[] = [
  (db) => {
    db.exec(`
      CREATE TABLE accounts (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        username TEXT NOT NULL UNIQUE COLLATE NOCASE,
        totp_secret TEXT NOT NULL,
        last_totp_step INTEGER NOT NULL DEFAULT 0,
        display_name TEXT,
        avatar TEXT,
        banner TEXT,
        bio TEXT,
        status TEXT NOT NULL DEFAULT 'online',
        custom_status_text TEXT,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE pending_registrations (
        id TEXT PRIMARY KEY,
        username TEXT NOT NULL COLLATE NOCASE,
        totp_secret TEXT NOT NULL,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE server_lists (
        account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
        payload TEXT NOT NULL,
        iv TEXT NOT NULL,
        updated_at INTEGER NOT NULL
      );
      CREATE TABLE devices (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        device_id TEXT NOT NULL,
        device_name TEXT NOT NULL,
        platform TEXT NOT NULL,
        browser_name TEXT,
        dm_public_key TEXT,
        notification_public_key TEXT,
        created_at INTEGER NOT NULL,
        updated_at INTEGER NOT NULL,
        UNIQUE (account_id, device_id)
      );
      CREATE TABLE invites (
        code TEXT PRIMARY KEY,
        server_url TEXT NOT NULL,
        server_name TEXT NOT NULL,
        realm_fingerprint TEXT NOT NULL,
        max_uses INTEGER,
        uses INTEGER NOT NULL DEFAULT 0,
        expires_at INTEGER,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE realm_grants (
        id TEXT PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        realm_url TEXT NOT NULL,
        realm_fingerprint TEXT NOT NULL,
        created_at INTEGER NOT NULL
      );
    `);
  },
  (db) => {
    db.exec(`
      CREATE TABLE passkeys (
        id TEXT PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        public_key TEXT NOT NULL,
        counter INTEGER NOT NULL DEFAULT 0,
        transports TEXT NOT NULL DEFAULT '[]',
        device_id TEXT,
        created_at INTEGER NOT NULL,
        last_used_at INTEGER
      );
      CREATE INDEX passkeys_by_account ON passkeys (account_id);
    `);
  },
  (db) => {
    // Personal emote codes carry the account id, and a code's id is at least three characters:
    // new accounts are numbered from 1000.
    db.exec(`
      CREATE TABLE personal_expressions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        kind TEXT NOT NULL CHECK (kind IN ('emote', 'sticker')),
        animated INTEGER NOT NULL,
        name TEXT NOT NULL,
        stored_name TEXT NOT NULL UNIQUE,
        mime TEXT NOT NULL,
        data BLOB NOT NULL,
        created_at INTEGER NOT NULL,
        UNIQUE (account_id, kind, name)
      );
      CREATE INDEX personal_expressions_by_account ON personal_expressions (account_id);
      INSERT INTO sqlite_sequence (name, seq) SELECT 'accounts', 999 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'accounts');
      UPDATE sqlite_sequence SET seq = 999 WHERE name = 'accounts' AND seq < 999;
    `);
  },
  (db) => {
    // The presence words are online, away, sleeping and invisible; earlier ones are carried over.
    db.exec(`
      UPDATE accounts SET status = 'away' WHERE status = 'idle';
      UPDATE accounts SET status = 'sleeping' WHERE status = 'dnd';
    `);
  },
  (db) => {
    // Per-user voice volumes of a central account, kept as the normalised JSON map the client sends.
    db.exec(`
      CREATE TABLE voice_user_volumes (
        account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
        volumes TEXT NOT NULL,
        updated_at INTEGER NOT NULL
      );
    `);
  },
];
