import type { Db } from '../../shared/store/database.js';
import { findAccountByName } from './accounts.js';

export interface PendingRegistration {
  id: string;
  username: string;
  totp_secret: string;
}

/** Drops registrations started before `createdBefore`, then records a new one. */
export function startRegistration(db: Db, pending: PendingRegistration, now: number, createdBefore: number): void {
  db.prepare('DELETE FROM pending_registrations WHERE created_at < ?').run(createdBefore);
  db.prepare('INSERT INTO pending_registrations (id, username, totp_secret, created_at) VALUES (?, ?, ?, ?)').run(
    pending.id,
    pending.username,
    pending.totp_secret,
    now,
  );
}

export function findPendingRegistration(db: Db, id: string, createdSince: number): PendingRegistration | undefined {
  return db.prepare('SELECT * FROM pending_registrations WHERE id = ? AND created_at >= ?').get(id, createdSince) as
    | PendingRegistration
    | undefined;
}

/**
 * Turns a pending registration into an account in one transaction. Null when the name was taken
 * meanwhile; the pending registration is then kept.
 */
export function completeRegistration(db: Db, pending: PendingRegistration, totpStep: number, now: number): number | null {
  return db.transaction(() => {
    if (findAccountByName(db, pending.username)) return null;
    db.prepare('DELETE FROM pending_registrations WHERE id = ?').run(pending.id);
    const result = db
      .prepare('INSERT INTO accounts (username, totp_secret, last_totp_step, created_at) VALUES (?, ?, ?, ?)')
      .run(pending.username, pending.totp_secret, totpStep, now);
    return Number(result.lastInsertRowid);
  })();
}
