import { chmodSync } from 'node:fs';
import Database from 'better-sqlite3';

export type Db = Database.Database;

/** A migration runs once, in order; the applied count lives in PRAGMA user_version. */
export type Migration = (db: Db) => void;

export function openDatabase(path: string, migrations: Migration[]): Db {
  const db = new Database(path);
  // Holds password hashes and one-time-code secrets: readable by the owner only.
  chmodSync(path, 0o600);
  db.pragma('journal_mode = WAL');
  db.pragma('busy_timeout = 5000');
  // Migrations run with foreign keys off, so that one may rebuild a table (the only way SQLite
  // changes a column's constraints) without its drop cascading into the rows that point at it;
  // each one is checked for dangling references before it commits.
  db.pragma('foreign_keys = OFF');
  const applied = db.pragma('user_version', { simple: true }) as number;
  for (let index = applied; index < migrations.length; index++) {
    db.transaction(() => {
      migrations[index](db);
      const dangling = db.pragma('foreign_key_check') as unknown[];
      if (dangling.length) throw new Error(`migration ${index + 1} left ${dangling.length} broken references`);
      db.pragma(`user_version = ${index + 1}`);
    })();
  }
  db.pragma('foreign_keys = ON');
  return db;
}

/**
 * Runs `work` as one transaction: all of its statements apply, or none when it throws. For work
 * that mixes statements of several store modules; a single module wraps its own.
 */
export function inTransaction<T>(db: Db, work: () => T): T {
  return db.transaction(work)();
}
