import type { Db } from '../../shared/store/database.js';
import { fromNumber } from '../permissions.js';

export interface RoleRow {
  id: number;
  name: string;
  color: string | null;
  permissions: number;
  position: number;
  is_default: number;
  mentionable: number;
  hoist: number;
  category_id: number | null;
  icon: string | null;
  style_type: string;
  style_colors: string | null;
}

export function listRoles(db: Db): RoleRow[] {
  return db.prepare('SELECT * FROM roles ORDER BY position DESC, id').all() as RoleRow[];
}

export function findRole(db: Db, id: number): RoleRow | undefined {
  return db.prepare('SELECT * FROM roles WHERE id = ?').get(id) as RoleRow | undefined;
}

export function defaultRole(db: Db): RoleRow {
  const role = db.prepare('SELECT * FROM roles WHERE is_default = 1 ORDER BY id LIMIT 1').get() as RoleRow | undefined;
  if (!role) throw new Error('realm has no default role');
  return role;
}

export function roleIdsOf(db: Db, userId: number): number[] {
  return (db.prepare('SELECT role_id FROM user_roles WHERE user_id = ?').all(userId) as { role_id: number }[]).map((row) => row.role_id);
}

export function publicRole(row: RoleRow) {
  let styleColors: unknown = null;
  try {
    styleColors = row.style_colors ? JSON.parse(row.style_colors) : null;
  } catch {
    styleColors = null;
  }
  return {
    id: row.id,
    name: row.name,
    color: row.color,
    permissions: Number(fromNumber(row.permissions)),
    position: row.position,
    is_default: row.is_default,
    mentionable: row.mentionable,
    hoist: row.hoist,
    category_id: row.category_id,
    icon: row.icon,
    style_type: row.style_type,
    style_colors: styleColors,
  };
}

/** Every member's role ids, by user id. */
export function rolesByUser(db: Db): Map<number, number[]> {
  const rows = db.prepare('SELECT user_id, role_id FROM user_roles').all() as { user_id: number; role_id: number }[];
  const map = new Map<number, number[]>();
  for (const row of rows) map.set(row.user_id, [...(map.get(row.user_id) ?? []), row.role_id]);
  return map;
}

/** The columns a role is created or edited with. */
export type RoleFields = Pick<RoleRow, 'name' | 'color' | 'permissions' | 'position' | 'mentionable' | 'hoist' | 'category_id' | 'style_type' | 'style_colors'>;

export function insertRole(db: Db, role: RoleFields): number {
  const result = db
    .prepare(
      `INSERT INTO roles (name, color, permissions, position, mentionable, hoist, category_id, style_type, style_colors)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    )
    .run(role.name, role.color, role.permissions, role.position, role.mentionable, role.hoist, role.category_id, role.style_type, role.style_colors);
  return Number(result.lastInsertRowid);
}

export function updateRole(db: Db, id: number, role: RoleFields): void {
  db.prepare(
    `UPDATE roles SET name = ?, color = ?, permissions = ?, position = ?, mentionable = ?, hoist = ?, category_id = ?, style_type = ?, style_colors = ?
     WHERE id = ?`,
  ).run(role.name, role.color, role.permissions, role.position, role.mentionable, role.hoist, role.category_id, role.style_type, role.style_colors, id);
}

/** Deletes the role with its overwrites; members viewing the realm as it see it as themselves again. */
export function deleteRole(db: Db, id: number): void {
  db.transaction(() => {
    db.prepare("DELETE FROM overwrites WHERE target_type = 'role' AND target_id = ?").run(id);
    db.prepare('UPDATE users SET view_as_role_id = NULL WHERE view_as_role_id = ?').run(id);
    db.prepare('DELETE FROM roles WHERE id = ?').run(id);
  })();
}

/** Gives the user exactly these roles. */
export function setRolesOf(db: Db, userId: number, roleIds: Iterable<number>): void {
  db.transaction(() => {
    db.prepare('DELETE FROM user_roles WHERE user_id = ?').run(userId);
    const insert = db.prepare('INSERT INTO user_roles (user_id, role_id) VALUES (?, ?)');
    for (const roleId of roleIds) insert.run(userId, roleId);
  })();
}

export function roleCategoryExists(db: Db, id: number): boolean {
  return Boolean(db.prepare('SELECT 1 FROM role_categories WHERE id = ?').get(id));
}

export function listRoleCategories(db: Db): unknown[] {
  return db.prepare('SELECT * FROM role_categories ORDER BY position, id').all();
}

/** Adds a role category after the last one and returns it. */
export function insertRoleCategory(db: Db, name: string): unknown {
  const result = db.prepare('INSERT INTO role_categories (name, position) VALUES (?, (SELECT COALESCE(MAX(position), -1) + 1 FROM role_categories))').run(name);
  return db.prepare('SELECT * FROM role_categories WHERE id = ?').get(Number(result.lastInsertRowid));
}
