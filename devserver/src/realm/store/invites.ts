import type { Db } from '../../shared/store/database.js';

export interface InviteRow {
  code: string;
  created_by: number;
  max_uses: number | null;
  uses: number;
  expires_at: number | null;
  created_at: number;
  channel_id?: number | null;
}

export interface InviteListing {
  code: string;
  channel_id: number | null;
  channel_name: string | null;
  creator_id: number;
  creator_username: string | null;
  current_uses: number;
  /** The same count under its older name, for clients that read that. */
  uses: number;
  max_uses: number;
  expires_at: number | null;
  created_at: number;
}

/** Invites with their channel and creator names, newest first; max_uses 0 means unlimited. */
export function listInvites(db: Db): InviteListing[] {
  return db
    .prepare(
      `SELECT i.code, i.channel_id, c.name AS channel_name, i.created_by AS creator_id, u.username AS creator_username,
              i.uses AS current_uses, i.uses, COALESCE(i.max_uses, 0) AS max_uses, i.expires_at, i.created_at
       FROM invites i LEFT JOIN channels c ON c.id = i.channel_id LEFT JOIN users u ON u.id = i.created_by
       ORDER BY i.created_at DESC, i.rowid DESC`,
    )
    .all() as InviteListing[];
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
  db.prepare('INSERT INTO invites (code, created_by, max_uses, uses, expires_at, created_at, channel_id) VALUES (?, ?, ?, ?, ?, ?, ?)').run(
    invite.code,
    invite.created_by,
    invite.max_uses,
    invite.uses,
    invite.expires_at,
    invite.created_at,
    invite.channel_id ?? null,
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
