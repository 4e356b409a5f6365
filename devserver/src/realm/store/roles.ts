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
