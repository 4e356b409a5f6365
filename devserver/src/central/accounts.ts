import { createHmac } from 'node:crypto';
import type { Db } from '../shared/database.js';
import type { ProfileColumns } from '../shared/profile-columns.js';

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

/** The public face of an account; the TOTP secret never leaves the server after enrolment. */
export function publicAccount(row: AccountRow) {
  return {
    id: row.id,
    username: row.username,
    accountType: 'central' as const,
    display_name: row.display_name,
    displayName: row.display_name,
    avatar: row.avatar,
    banner: row.banner,
    bio: row.bio,
    status: row.status,
    customStatusText: row.custom_status_text,
    created_at: row.created_at,
  };
}

/**
 * The key the client encrypts its server list with. Derived rather than stored, so the database
 * holds no copy of it; it changes only if the central secret does.
 */
export function syncKeyFor(secret: string, accountId: number): string {
  return createHmac('sha256', secret).update(`sync-key:${accountId}`).digest('base64url');
}
