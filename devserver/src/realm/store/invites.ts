import type { Db } from '../../shared/store/database.js';

export interface InviteRow {
  code: string;
  created_by: number;
  max_uses: number | null;
  uses: number;
  expires_at: number | null;
  created_at: number;
}

export function listInvites(db: Db): InviteRow[] {
  return db.prepare('SELECT * FROM invites ORDER BY created_at DESC').all() as InviteRow[];
}

export function findInvite(db: Db, code: string): InviteRow | undefined {
  return db.prepare('SELECT * FROM invites WHERE code = ?').get(code) as InviteRow | undefined;
}

/** Invites that have not expired at `now`. */
export function liveInvites(db: Db, now: number): Pick<InviteRow, 'code' | 'max_uses' | 'expires_at'>[] {
  return db.prepare('SELECT code, max_uses, expires_at FROM invites WHERE expires_at IS NULL OR expires_at > ?').all(now) as Pick<
    InviteRow,
    'code' | 'max_uses' | 'expires_at'
  >[];
}

export function insertInvite(db: Db, invite: InviteRow): void {
  db.prepare('INSERT INTO invites (code, created_by, max_uses, uses, expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?)').run(
    invite.code,
    invite.created_by,
    invite.max_uses,
    invite.uses,
    invite.expires_at,
    invite.created_at,
  );
}

export function deleteInvite(db: Db, code: string): void {
  db.prepare('DELETE FROM invites WHERE code = ?').run(code);
}

export type InviteRedemption = 'ok' | 'unknown' | 'spent';

/** Counts one use of the invite unless it is unknown, expired or used up. */
export function redeemInvite(db: Db, code: string, now: number): InviteRedemption {
  return db.transaction((): InviteRedemption => {
    const invite = findInvite(db, code);
    if (!invite) return 'unknown';
    if ((invite.expires_at !== null && invite.expires_at <= now) || (invite.max_uses !== null && invite.uses >= invite.max_uses)) return 'spent';
    db.prepare('UPDATE invites SET uses = uses + 1 WHERE code = ?').run(code);
    return 'ok';
  })();
}
