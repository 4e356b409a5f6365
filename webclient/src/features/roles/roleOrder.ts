/** The parts of a realm role that its place in the list depends on. */
export interface OrderedRole {
  id: number | string;
  position: number;
  is_default?: number | boolean | null;
}

export const isDefaultRole = (role: OrderedRole): boolean => role.is_default === 1 || role.is_default === true;

/** Highest first, as the realm ranks them (ties by id); the default role always last. */
export function sortRoles<Role extends OrderedRole>(roles: readonly Role[]): Role[] {
  return [...roles].sort((a, b) => {
    if (isDefaultRole(a) !== isDefaultRole(b)) return isDefaultRole(a) ? 1 : -1;
    return b.position - a.position || Number(a.id) - Number(b.id);
  });
}

/** The list with one role moved by `delta` places; the default role and the list's ends stay put. */
export function moveRole<Role extends OrderedRole>(order: readonly Role[], id: Role['id'], delta: number): Role[] {
  const from = order.findIndex((role) => String(role.id) === String(id));
  const movable = order.filter((role) => !isDefaultRole(role)).length;
  const to = from + delta;
  if (from < 0 || isDefaultRole(order[from]) || to < 0 || to >= movable) return [...order];
  const next = [...order];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}

/** Moves the dragged role to where the target stands. */
export function dropRole<Role extends OrderedRole>(order: readonly Role[], draggedId: Role['id'], targetId: Role['id']): Role[] {
  const from = order.findIndex((role) => String(role.id) === String(draggedId));
  const to = order.findIndex((role) => String(role.id) === String(targetId));
  if (from < 0 || to < 0) return [...order];
  return moveRole(order, draggedId, to - from);
}

/**
 * The positions that put the roles in `order`: the positions they hold now, handed out again
 * from the top, so a swap touches only the roles that swapped. Positions shared by several
 * roles cannot tell them apart, so then every role gets its own, counting down to 1.
 */
export function positionChanges(order: readonly OrderedRole[]): { id: OrderedRole['id']; position: number }[] {
  const roles = order.filter((role) => !isDefaultRole(role));
  const held = roles.map((role) => role.position).sort((a, b) => b - a);
  const distinct = new Set(held).size === held.length && held.every((position) => position >= 1);
  const wanted = distinct ? held : roles.map((_, index) => roles.length - index);
  return roles.flatMap((role, index) => (role.position === wanted[index] ? [] : [{ id: role.id, position: wanted[index] }]));
}
