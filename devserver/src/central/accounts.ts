import { createHmac } from 'node:crypto';
import type { AccountRow } from './store/accounts.js';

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
