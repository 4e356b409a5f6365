import type { Db } from '../../shared/store/database.js';
import type { ProfileColumns } from '../../shared/profile-columns.js';

export interface UserRow extends ProfileColumns {
  id: number;
  username: string;
  password_hash: string | null;
  account_type: 'local' | 'central';
  central_user_id: number | null;
  is_owner: number;
  onboarding_completed: number;
  view_as_role_id: number | null;
  left_at: number | null;
  banned: number;
  created_at: number;
}

export function findUserById(db: Db, id: number): UserRow | undefined {
  return db.prepare('SELECT * FROM users WHERE id = ?').get(id) as UserRow | undefined;
}

export function findUserByName(db: Db, username: string): UserRow | undefined {
  return db.prepare('SELECT * FROM users WHERE username = ?').get(username) as UserRow | undefined;
}

export function findUserByCentralId(db: Db, centralUserId: number): UserRow | undefined {
  return db.prepare('SELECT * FROM users WHERE central_user_id = ?').get(centralUserId) as UserRow | undefined;
}

export function activeMembers(db: Db): UserRow[] {
  return db.prepare('SELECT * FROM users WHERE left_at IS NULL AND banned = 0 ORDER BY username').all() as UserRow[];
}

/** Users who left, were kicked or were banned, and have not come back. */
export function formerMembers(db: Db): UserRow[] {
  return db.prepare('SELECT * FROM users WHERE left_at IS NOT NULL ORDER BY id').all() as UserRow[];
}

export function hasOwner(db: Db): boolean {
  return Boolean(db.prepare('SELECT 1 FROM users WHERE is_owner = 1 AND left_at IS NULL').get());
}

export interface NewUser {
  username: string;
  passwordHash: string | null;
  accountType: 'local' | 'central';
  centralUserId?: number | null;
  isOwner?: boolean;
  displayName?: string | null;
  avatar?: string | null;
  createdAt: number;
}

export function insertUser(db: Db, user: NewUser): number {
  const result = db
    .prepare(
      `INSERT INTO users (username, password_hash, account_type, central_user_id, is_owner, display_name, avatar, created_at)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
    )
    .run(user.username, user.passwordHash, user.accountType, user.centralUserId ?? null, user.isOwner ? 1 : 0, user.displayName ?? null, user.avatar ?? null, user.createdAt);
  return Number(result.lastInsertRowid);
}

/** A free realm user name for a central account whose name is already used by someone else here. */
/** Members and bots share one set of names (ignoring case): a member named like a bot could pass for it. */
export function nameTaken(db: Db, name: string): boolean {
  return Boolean(db.prepare('SELECT 1 FROM users WHERE username = ? UNION ALL SELECT 1 FROM bots WHERE username = ? LIMIT 1').get(name, name));
}

export function freeUsername(db: Db, wanted: string, suffix: string): string {
  if (!nameTaken(db, wanted)) return wanted;
  const candidate = `${wanted.slice(0, 32 - suffix.length - 1)}_${suffix}`;
  return nameTaken(db, candidate) ? `user_${suffix}`.slice(0, 32) : candidate;
}

/** Profile columns a member sets on their own. */
export type OwnProfileColumn = 'display_name' | 'bio' | 'custom_status_text' | 'status' | 'avatar' | 'banner';

export function setProfileColumn(db: Db, userId: number, column: OwnProfileColumn, value: string | null): void {
  // The column name comes from the fixed union above, never from input.
  db.prepare(`UPDATE users SET ${column} = ? WHERE id = ?`).run(value, userId);
}

/** A member who left comes back as they were, minus the roles they had. */
export function markRejoined(db: Db, userId: number): void {
  db.prepare('UPDATE users SET left_at = NULL WHERE id = ?').run(userId);
}

/** Takes away the member's roles and marks them gone from `now`. */
export function markLeft(db: Db, userId: number, now: number): void {
  db.transaction(() => {
    db.prepare('DELETE FROM user_roles WHERE user_id = ?').run(userId);
    db.prepare('UPDATE users SET left_at = ?, view_as_role_id = NULL WHERE id = ?').run(now, userId);
  })();
}

/** The role the user previews the realm as; null to see it as themselves. */
export function setViewAsRole(db: Db, userId: number, roleId: number | null): void {
  db.prepare('UPDATE users SET view_as_role_id = ? WHERE id = ?').run(roleId, userId);
}

/** Marks the member gone; they may join again and find their roles as they were. */
export function markKicked(db: Db, userId: number, now: number): void {
  db.prepare('UPDATE users SET left_at = ?, view_as_role_id = NULL WHERE id = ?').run(now, userId);
}

/** Takes away the member's roles and marks them gone and banned. */
export function markBanned(db: Db, userId: number, now: number): void {
  db.transaction(() => {
    db.prepare('DELETE FROM user_roles WHERE user_id = ?').run(userId);
    db.prepare('UPDATE users SET banned = 1, left_at = ? WHERE id = ?').run(now, userId);
  })();
}

/** Lifts the ban; the user stays gone until they join again. */
export function markUnbanned(db: Db, userId: number): void {
  db.prepare('UPDATE users SET banned = 0 WHERE id = ?').run(userId);
}

/** Banned users, the most recently banned first (left_at holds the time of the ban). */
export function bannedUsers(db: Db): UserRow[] {
  return db.prepare('SELECT * FROM users WHERE banned = 1 ORDER BY left_at DESC, id').all() as UserRow[];
}
