import { toPermissionSet, toWireNumber } from '../permissions';
import type { RealmRole } from './useRoles';

/** What the role editor changes, kept apart from the role until it is saved. */
export interface RoleDraft {
  name: string;
  color: string | null;
  permissions: bigint;
  mentionable: boolean;
  hoist: boolean;
  categoryId: string;
}

const flag = (value: unknown) => value === 1 || value === true;

export function draftOf(role: RealmRole | null): RoleDraft {
  return {
    name: role?.name ?? '',
    color: role?.color ?? null,
    permissions: toPermissionSet(role?.permissions ?? 0),
    mentionable: flag(role?.mentionable),
    hoist: flag(role?.hoist),
    categoryId: role?.category_id === null || role?.category_id === undefined ? '' : String(role.category_id),
  };
}

/** The body of a create or update: the realm's field names, the bit set as a plain number. */
export function roleBody(draft: RoleDraft): Record<string, unknown> {
  return {
    name: draft.name.trim(),
    color: draft.color,
    permissions: toWireNumber(draft.permissions),
    mentionable: draft.mentionable,
    hoist: draft.hoist,
    categoryId: draft.categoryId === '' ? null : Number(draft.categoryId),
  };
}
