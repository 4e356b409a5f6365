import type { ProfileColumns } from '../../shared/profile-columns.js';
import type { Db } from '../../shared/store/database.js';

export interface AccountRow extends ProfileColumns {
  id: number;
  username: string;
  totp_secret: string;
  last_totp_step: number;
  created_at: number;
}

export function findAccountById(db: Db, id: number): AccountRow | undefined {
  return db.prepare('SELECT * FROM accounts WHERE id = ?').get(id) as AccountRow | undefined;
}

export function findAccountByName(db: Db, username: string): AccountRow | undefined {
  return db.prepare('SELECT * FROM accounts WHERE username = ?').get(username) as AccountRow | undefined;
}

/**
 * Records `step` as the account's last used one-time-code step, unless that step or a later one
 * was used already. True when this call claimed it.
 */
export function claimTotpStep(db: Db, accountId: number, step: number): boolean {
  return db.prepare('UPDATE accounts SET last_totp_step = ? WHERE id = ? AND last_totp_step < ?').run(step, accountId, step).changes === 1;
}

/** The profile fields to change; a field left undefined keeps its stored value. */
export interface AccountProfileChange {
  displayName: string | null | undefined;
  bio: string | null | undefined;
  status: string | undefined;
  customStatusText: string | null | undefined;
}

export function updateAccountProfile(db: Db, accountId: number, change: AccountProfileChange): void {
  db.prepare(
    `UPDATE accounts SET
       display_name = CASE WHEN ? THEN ? ELSE display_name END,
       bio = CASE WHEN ? THEN ? ELSE bio END,
       status = COALESCE(?, status),
       custom_status_text = CASE WHEN ? THEN ? ELSE custom_status_text END
     WHERE id = ?`,
  ).run(
    change.displayName !== undefined ? 1 : 0, change.displayName ?? null,
    change.bio !== undefined ? 1 : 0, change.bio ?? null,
    change.status ?? null,
    change.customStatusText !== undefined ? 1 : 0, change.customStatusText ?? null,
    accountId,
  );
}
