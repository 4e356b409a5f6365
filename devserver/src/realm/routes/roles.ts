import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, forbidden, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { Member, requireMember, requirePermission } from '../access.js';
import { audit, changesBetween } from '../admin/audit.js';
import type { RealmContext } from '../context.js';
import { assertCarriesOnlyHeldRights, assertOutranks, assertRoleBelow, topPosition } from '../hierarchy.js';
import { fromNumber, hasPermission, toNumber } from '../permissions.js';
import { disconnectUser, notifyPermissionsChanged, notifyPresence } from '../realtime.js';
import { revokeMediaAccess } from './media.js';
import { endVoiceOnRemoval } from '../voice/index.js';
import {
  deleteRole,
  findRole,
  insertRole,
  insertRoleCategory,
  listRoleCategories,
  listRoles,
  publicRole,
  roleCategoryExists,
  roleIdsOf,
  RoleRow,
  setRolesOf,
  updateRole,
} from '../store/roles.js';
import { bannedUsers, findUserById, markBanned, markKicked, markUnbanned, setViewAsRole, UserRow } from '../store/users.js';

const bitSet = z.union([z.number().int().min(0).max(2 ** 49 - 1), z.string().regex(/^\d{1,16}$/)]).transform((value) => fromNumber(BigInt(value)));
const color = z.string().regex(/^#[0-9a-fA-F]{6}$/).nullish();
const flagValue = z.union([z.boolean(), z.literal(0), z.literal(1)]).transform(Number);
const roleFields = {
  name: z.string().trim().min(1).max(100),
  color,
  permissions: bitSet.optional(),
  mentionable: flagValue.optional(),
  hoist: flagValue.optional(),
  categoryId: z.coerce.number().int().positive().nullish(),
  style_type: z.enum(['solid', 'gradient', 'holographic']).optional(),
  style_colors: z.array(z.string().regex(/^#[0-9a-fA-F]{6}$/)).max(3).nullish(),
  position: z.number().int().min(1).max(1000).optional(),
};
const createBody = z.object(roleFields);
const updateBody = z.object({ ...roleFields, name: roleFields.name.optional() });
const viewAsBody = z.object({ roleId: z.coerce.number().int().positive() });
const assignBody = z.object({ roleIds: z.array(z.coerce.number().int().positive()).max(100) });
const categoryBody = z.object({ name: z.string().trim().min(1).max(100) });
const moderationBody = z.object({ reason: z.string().max(256).optional() });

function assertCanGrant(member: Member, permissions: bigint | undefined): void {
  if (permissions !== undefined && (permissions & ~member.base) !== 0n) throw forbidden('You cannot grant permissions you do not have');
}

/** A role's category must exist: the client sends the id it has, which may be of one since deleted. */
function checkRoleCategory(ctx: RealmContext, categoryId: number | null | undefined): void {
  if (categoryId !== undefined && categoryId !== null && !roleCategoryExists(ctx.db, categoryId)) throw badRequest('Role category not found');
}

function existingRole(ctx: RealmContext, id: number): RoleRow {
  const role = findRole(ctx.db, id);
  if (!role) throw notFound('Role not found');
  return role;
}

function targetMember(ctx: RealmContext, member: Member, id: number): UserRow {
  const user = findUserById(ctx.db, id);
  if (!user || user.left_at !== null) throw notFound('User not found');
  if (user.is_owner) throw forbidden('The owner cannot be changed by others');
  if (user.id === member.user.id) throw badRequest('You cannot do this to yourself');
  return user;
}

export function registerRoleRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/roles', async (request) => {
    requireMember(ctx, request);
    const all = (request.query as Record<string, unknown> | undefined)?.all === '1';
    return listRoles(ctx.db).filter((role) => all || !role.is_default).map(publicRole);
  });

  app.post('/api/roles/view-as', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const { roleId } = parseInput(viewAsBody, request.body);
    const role = existingRole(ctx, roleId);
    // A preview shows what the role sees, channel names included: only administrators may look
    // through the eyes of a role they could not hand out themselves.
    if (!role.is_default && !hasPermission(member.base, 'ADMINISTRATOR')) {
      assertRoleBelow(ctx.db, member, role);
      assertCarriesOnlyHeldRights(member, role);
    }
    setViewAsRole(ctx.db, member.user.id, roleId);
    return { ok: true, viewAsRole: roleId };
  });

  app.delete('/api/roles/view-as', async (request) => {
    const member = requireMember(ctx, request);
    setViewAsRole(ctx.db, member.user.id, null);
    return { ok: true, viewAsRole: null };
  });

  app.get('/api/admin/roles', async (request) => {
    requirePermission(requireMember(ctx, request), 'MANAGE_ROLES');
    return listRoles(ctx.db).map(publicRole);
  });

  app.post('/api/admin/roles', async (request, reply) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const body = parseInput(createBody, request.body);
    assertCanGrant(member, body.permissions);
    checkRoleCategory(ctx, body.categoryId);
    const below = Math.max(1, Math.min(body.position ?? 1, topPosition(ctx.db, member) - 1));
    if (below >= topPosition(ctx.db, member)) throw forbidden('There is no room for a new role below your highest role');
    const id = insertRole(ctx.db, {
      name: body.name,
      color: body.color ?? null,
      permissions: toNumber(body.permissions ?? 0n),
      position: below,
      mentionable: body.mentionable ?? 0,
      hoist: body.hoist ?? 0,
      category_id: body.categoryId ?? null,
      style_type: body.style_type ?? 'solid',
      style_colors: body.style_colors ? JSON.stringify(body.style_colors) : null,
    });
    audit(ctx, 'ROLE_CREATE', { actorId: member.user.id, targetType: 'role', targetId: id, details: { name: body.name } });
    notifyPermissionsChanged(ctx);
    reply.status(201);
    return publicRole(findRole(ctx.db, id)!);
  });

  app.put('/api/admin/roles/:id', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const { id } = parseInput(idParam, request.params);
    const role = existingRole(ctx, id);
    if (!role.is_default) assertRoleBelow(ctx.db, member, role);
    const body = parseInput(updateBody, request.body);
    assertCanGrant(member, body.permissions);
    checkRoleCategory(ctx, body.categoryId);
    if (body.position !== undefined && !role.is_default && body.position >= topPosition(ctx.db, member)) {
      throw forbidden('You can only place roles below your highest role');
    }
    updateRole(ctx.db, id, {
      name: body.name ?? role.name,
      color: body.color !== undefined ? body.color : role.color,
      permissions: body.permissions !== undefined ? toNumber(body.permissions) : role.permissions,
      position: role.is_default ? 0 : body.position ?? role.position,
      mentionable: body.mentionable ?? role.mentionable,
      hoist: body.hoist ?? role.hoist,
      category_id: body.categoryId !== undefined ? body.categoryId : role.category_id,
      style_type: body.style_type ?? role.style_type,
      style_colors: body.style_colors !== undefined ? (body.style_colors ? JSON.stringify(body.style_colors) : null) : role.style_colors,
    });
    audit(ctx, 'ROLE_UPDATE', { actorId: member.user.id, targetType: 'role', targetId: id, details: { changes: changesBetween(publicRole(role), publicRole(findRole(ctx.db, id)!)) } });
    notifyPermissionsChanged(ctx);
    return publicRole(findRole(ctx.db, id)!);
  });

  app.delete('/api/admin/roles/:id', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const { id } = parseInput(idParam, request.params);
    const role = existingRole(ctx, id);
    if (role.is_default) throw badRequest('The default role cannot be deleted');
    assertRoleBelow(ctx.db, member, role);
    deleteRole(ctx.db, id);
    audit(ctx, 'ROLE_DELETE', { actorId: member.user.id, targetType: 'role', targetId: id, details: { name: role.name } });
    notifyPermissionsChanged(ctx);
    return { ok: true };
  });

  app.get('/api/admin/role-categories', async (request) => {
    requirePermission(requireMember(ctx, request), 'MANAGE_ROLES');
    return listRoleCategories(ctx.db);
  });

  app.post('/api/admin/role-categories', async (request, reply) => {
    requirePermission(requireMember(ctx, request), 'MANAGE_ROLES');
    const body = parseInput(categoryBody, request.body);
    const category = insertRoleCategory(ctx.db, body.name);
    reply.status(201);
    return category;
  });

  app.put('/api/admin/users/:id/roles', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const { id } = parseInput(idParam, request.params);
    const user = findUserById(ctx.db, id);
    if (!user || user.left_at !== null) throw notFound('User not found');
    // Roles are changed only for members ranked below, as with kick and ban: otherwise a role
    // manager could strip the roles of those above them, the owner included. Their own stay theirs to change.
    if (user.id !== member.user.id) assertOutranks(ctx.db, member, user);
    const { roleIds } = parseInput(assignBody, request.body);
    const wanted = new Set(roleIds.map((roleId) => existingRole(ctx, roleId)).filter((role) => !role.is_default).map((role) => role.id));
    const current = new Set(roleIdsOf(ctx.db, id));
    // Only the roles that change hands need to be below the acting member and within their rights.
    for (const roleId of [...wanted, ...current]) {
      if (wanted.has(roleId) === current.has(roleId)) continue;
      const role = findRole(ctx.db, roleId)!;
      assertRoleBelow(ctx.db, member, role);
      assertCarriesOnlyHeldRights(member, role);
    }
    setRolesOf(ctx.db, id, wanted);
    audit(ctx, 'MEMBER_ROLES_UPDATE', { actorId: member.user.id, targetType: 'user', targetId: id, details: { before: [...current], after: [...wanted] } });
    notifyPermissionsChanged(ctx);
    return { ok: true, roleIds: [...wanted] };
  });

  app.post('/api/admin/users/:id/kick', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'KICK_MEMBER');
    const { id } = parseInput(idParam, request.params);
    const { reason } = parseInput(moderationBody, request.body ?? {});
    const user = targetMember(ctx, member, id);
    assertOutranks(ctx.db, member, user);
    markKicked(ctx.db, user.id, nowSeconds());
    endVoiceOnRemoval(ctx, user.id, 'kicked', 'You were kicked from this server.');
    await revokeMediaAccess(user.id);
    audit(ctx, 'MEMBER_KICK', { actorId: member.user.id, targetType: 'user', targetId: user.id, details: { reason: reason || null } });
    disconnectUser(ctx, user.id, 'You were kicked from this server.');
    notifyPresence(ctx);
    return { ok: true };
  });

  app.post('/api/admin/users/:id/ban', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'BAN_MEMBER');
    const { id } = parseInput(idParam, request.params);
    const { reason } = parseInput(moderationBody, request.body ?? {});
    const user = targetMember(ctx, member, id);
    assertOutranks(ctx.db, member, user);
    markBanned(ctx.db, user.id, nowSeconds());
    endVoiceOnRemoval(ctx, user.id, 'banned', 'You were banned from this server.');
    await revokeMediaAccess(user.id);
    audit(ctx, 'MEMBER_BAN', { actorId: member.user.id, targetType: 'user', targetId: user.id, details: { reason: reason || null } });
    disconnectUser(ctx, user.id, 'You were removed from this server.');
    notifyPresence(ctx);
    return { ok: true };
  });

  app.get('/api/admin/bans', async (request) => {
    requirePermission(requireMember(ctx, request), 'BAN_MEMBER');
    return bannedUsers(ctx.db).map((user) => ({
      id: user.id,
      username: user.username,
      display_name: user.display_name,
      avatar: user.avatar,
      banned_at: user.left_at,
    }));
  });

  // The ban is lifted; the user is not a member again until they sign in or join anew.
  app.post('/api/admin/users/:id/unban', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'BAN_MEMBER');
    const { id } = parseInput(idParam, request.params);
    const user = findUserById(ctx.db, id);
    if (!user?.banned) throw notFound('User is not banned');
    markUnbanned(ctx.db, user.id);
    audit(ctx, 'MEMBER_UNBAN', { actorId: member.user.id, targetType: 'user', targetId: user.id });
    return { ok: true };
  });
}
