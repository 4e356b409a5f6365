import type { Db } from '../../shared/store/database.js';

export interface InviteRow {
  code: string;
  server_url: string;
  server_name: string;
  realm_fingerprint: string;
  max_uses: number | null;
  uses: number;
  expires_at: number | null;
  created_at: number;
}

export interface PublishedInvite {
  code: string;
  serverUrl: string;
  serverName: string;
  realmFingerprint: string;
  maxUses: number | null;
  expiresAt: number | null;
}

export function findInvite(db: Db, code: string): InviteRow | undefined {
  return db.prepare('SELECT * FROM invites WHERE code = ?').get(code) as InviteRow | undefined;
}

/**
 * Counts one use of the invite in the same transaction that reads it, so two accepts cannot both
 * take its last use. `check` throws to refuse the invite; nothing is counted then.
 */
export function useInvite(db: Db, code: string, check: (row: InviteRow | undefined) => InviteRow): InviteRow {
  return db.transaction(() => {
    const row = check(findInvite(db, code));
    db.prepare('UPDATE invites SET uses = uses + 1 WHERE code = ?').run(code);
    return row;
  })();
}

export function deleteInvite(db: Db, code: string): void {
  db.prepare('DELETE FROM invites WHERE code = ?').run(code);
}

/** Records a realm's invite, or updates it; its use count is kept. */
export function upsertInvite(db: Db, invite: PublishedInvite, now: number): void {
  db.prepare(
    `INSERT INTO invites (code, server_url, server_name, realm_fingerprint, max_uses, uses, expires_at, created_at)
     VALUES (?, ?, ?, ?, ?, 0, ?, ?)
     ON CONFLICT (code) DO UPDATE SET server_url = excluded.server_url, server_name = excluded.server_name,
       max_uses = excluded.max_uses, expires_at = excluded.expires_at`,
  ).run(invite.code, invite.serverUrl, invite.serverName, invite.realmFingerprint, invite.maxUses, invite.expiresAt, now);
}
