import type { FastifyRequest } from 'fastify';
import type { Db } from '../shared/store/database.js';
import { forbidden, HttpError, unauthorized } from '../shared/http-error.js';
import { bearerToken } from '../shared/tokens.js';
import type { RealmContext } from './context.js';
import { ALL_PERMISSIONS, applyOverwrites, flag, fromNumber, hasPermission, PermissionName } from './permissions.js';
import { ChannelRow, readOverwrites } from './store/channels.js';
import { defaultRole, findRole, roleIdsOf } from './store/roles.js';
import { findUserById, UserRow } from './store/users.js';

/** A member as the permission rules see it: the roles held (the default role always) and the realm-wide set. */
export interface Member {
  user: UserRow;
  roleIds: Set<number>;
  defaultRoleId: number;
  isOwner: boolean;
  base: bigint;
}

export interface RealmTokenPayload extends Record<string, unknown> {
  id: number;
  username: string;
}

export function loadMember(db: Db, user: UserRow): Member {
  const everyone = defaultRole(db);
  const roleIds = new Set([everyone.id, ...roleIdsOf(db, user.id)]);
  return memberWithRoles(db, user, roleIds, everyone.id, user.is_owner === 1);
}

/** The member as the role being previewed sees the realm: the default role plus that role, no ownership. */
export function previewMember(db: Db, user: UserRow): Member | null {
  if (user.view_as_role_id === null) return null;
  const role = findRole(db, user.view_as_role_id);
  if (!role) return null;
  const everyone = defaultRole(db);
  return memberWithRoles(db, user, new Set([everyone.id, role.id]), everyone.id, false);
}

function memberWithRoles(db: Db, user: UserRow, roleIds: Set<number>, defaultRoleId: number, isOwner: boolean): Member {
  let base = 0n;
  for (const roleId of roleIds) base |= fromNumber(findRole(db, roleId)?.permissions ?? 0);
  if (isOwner || base & flag('ADMINISTRATOR')) base = ALL_PERMISSIONS;
  return { user, roleIds, defaultRoleId, isOwner, base };
}

/** Owners and administrators hold every right everywhere; overwrites never reach them. */
const holdsEverything = (member: Member) => member.isOwner || (member.base & flag('ADMINISTRATOR')) !== 0n;

/**
 * Administrator counts only when a role gives it: were an overwrite's ADMINISTRATOR bit honoured,
 * anyone allowed to edit overwrites could make themself an administrator of the whole realm.
 */
const withoutAdministrator = (set: bigint) => set & ~flag('ADMINISTRATOR');

/** The member's rights inside a category: the realm-wide set with the category's overwrites applied. */
export function categoryPermissions(db: Db, member: Member, categoryId: number): bigint {
  if (holdsEverything(member)) return ALL_PERMISSIONS;
  return withoutAdministrator(applyOverwrites(member.base, readOverwrites(db, 'category', categoryId), member.defaultRoleId, member.roleIds, member.user.id));
}

export function channelPermissions(db: Db, member: Member, channel: ChannelRow): bigint {
  if (holdsEverything(member)) return ALL_PERMISSIONS;
  const inCategory = channel.category_id !== null ? categoryPermissions(db, member, channel.category_id) : member.base;
  return withoutAdministrator(applyOverwrites(inCategory, readOverwrites(db, 'channel', channel.id), member.defaultRoleId, member.roleIds, member.user.id));
}

export function canInChannel(db: Db, member: Member, channel: ChannelRow, name: PermissionName): boolean {
  const set = channelPermissions(db, member, channel);
  return hasPermission(set, 'VIEW_CHANNELS') && hasPermission(set, name);
}

/** Resolves a realm token to a current member; the texts are the ones clients react to. */
export function memberForToken(ctx: RealmContext, token: string | null): Member | HttpError {
  if (!token) return unauthorized('no token');
  const payload = ctx.signer.verify<RealmTokenPayload>(token);
  if (!payload || typeof payload.id !== 'number') return unauthorized('invalid token');
  const user = findUserById(ctx.db, payload.id);
  if (user?.banned) return forbidden('Banned from server');
  if (!user || user.left_at !== null) return unauthorized('account not found');
  return loadMember(ctx.db, user);
}

export function requireMember(ctx: RealmContext, request: FastifyRequest): Member {
  const result = memberForToken(ctx, bearerToken(request.headers.authorization));
  if (result instanceof HttpError) throw result;
  return result;
}

export function requirePermission(member: Member, name: PermissionName): void {
  if (!hasPermission(member.base, name)) throw forbidden(`Missing permission: ${name}`);
}

export function requireChannelPermission(db: Db, member: Member, channel: ChannelRow, name: PermissionName): void {
  if (!canInChannel(db, member, channel, name)) throw forbidden(`Missing permission: ${name}`);
}
