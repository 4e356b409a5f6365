import type { Db } from '../shared/store/database.js';
import { forbidden } from '../shared/http-error.js';
import type { Member } from './access.js';
import { fromNumber } from './permissions.js';
import { findRole, roleIdsOf, RoleRow } from './store/roles.js';
import type { UserRow } from './store/users.js';

/** The owner stands above every role. */
const ABOVE_EVERY_ROLE = Number.MAX_SAFE_INTEGER;

function highestOf(db: Db, roleIds: Iterable<number>): number {
  let top = 0;
  for (const roleId of roleIds) top = Math.max(top, findRole(db, roleId)?.position ?? 0);
  return top;
}

/** Highest position among the member's roles. */
export function topPosition(db: Db, member: Member): number {
  return member.isOwner ? ABOVE_EVERY_ROLE : highestOf(db, member.roleIds);
}

/** Highest position among another user's roles; the default role counts as 0. */
export function topPositionOfUser(db: Db, user: UserRow): number {
  return user.is_owner ? ABOVE_EVERY_ROLE : highestOf(db, roleIdsOf(db, user.id));
}

/** Kicks, bans and the like reach only members whose highest role is below the actor's. */
export function assertOutranks(db: Db, actor: Member, target: UserRow): void {
  if (topPositionOfUser(db, target) >= topPosition(db, actor)) {
    throw forbidden('You can only act on members whose highest role is below yours');
  }
}

/** Members manage only roles below their own highest role. */
export function assertRoleBelow(db: Db, member: Member, role: RoleRow): void {
  if (role.position >= topPosition(db, member)) throw forbidden('You can only manage roles below your highest role');
}

/** Handing out a role hands out its rights: it may carry only rights the member holds. */
export function assertCarriesOnlyHeldRights(member: Member, role: RoleRow): void {
  if ((fromNumber(role.permissions) & ~member.base) !== 0n) throw forbidden('You cannot assign a role with permissions you do not have');
}
