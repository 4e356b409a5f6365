import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { categoryPermissions, requireMember, requirePermission } from '../access.js';
import { audit, auditOverwriteChanges, changesBetween } from '../admin/audit.js';
import { deleteWebhooksOf } from '../store/webhooks.js';
import type { RealmContext } from '../context.js';
import { assertChangesWithinRights, overwriteListSchema, toOverwrites } from '../overwrite-input.js';
import { broadcastChannelLists, notifyPermissionsChanged } from '../realtime.js';
import {
  CategoryRow,
  deleteCategory,
  findCategory,
  insertCategory,
  listCategories,
  publicOverwrites,
  readOverwrites,
  replaceOverwrites,
  updateCategory,
} from '../store/channels.js';

const createBody = z.object({ name: z.string().trim().min(1).max(100) });
const updateBody = z.object({ name: z.string().trim().min(1).max(100).optional(), position: z.number().int().min(0).max(100000).optional() });

function existingCategory(ctx: RealmContext, id: number): CategoryRow {
  const category = findCategory(ctx.db, id);
  if (!category) throw notFound('Category not found');
  return category;
}

export function registerCategoryRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/categories', async (request) => {
    requireMember(ctx, request);
    return listCategories(ctx.db);
  });

  app.post('/api/categories', async (request, reply) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_CHANNELS');
    const body = parseInput(createBody, request.body);
    const id = insertCategory(ctx.db, body.name);
    audit(ctx, 'CATEGORY_CREATE', { actorId: member.user.id, targetType: 'category', targetId: id, details: { name: body.name } });
    broadcastChannelLists(ctx);
    reply.status(201);
    return findCategory(ctx.db, id);
  });

  app.patch('/api/categories/:id', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_CHANNELS');
    const { id } = parseInput(idParam, request.params);
    const category = existingCategory(ctx, id);
    const body = parseInput(updateBody, request.body);
    updateCategory(ctx.db, id, body.name ?? category.name, body.position ?? category.position);
    audit(ctx, 'CATEGORY_UPDATE', { actorId: member.user.id, targetType: 'category', targetId: id, details: { changes: changesBetween({ ...category }, { ...findCategory(ctx.db, id) }) } });
    broadcastChannelLists(ctx);
    return findCategory(ctx.db, id);
  });

  app.delete('/api/categories/:id', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_CHANNELS');
    const { id } = parseInput(idParam, request.params);
    const category = existingCategory(ctx, id);
    deleteCategory(ctx.db, id);
    deleteWebhooksOf(ctx.db, 'category', id);
    audit(ctx, 'CATEGORY_DELETE', { actorId: member.user.id, targetType: 'category', targetId: id, details: { name: category.name } });
    broadcastChannelLists(ctx);
    return { ok: true };
  });

  app.get('/api/categories/:id/permissions', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const { id } = parseInput(idParam, request.params);
    existingCategory(ctx, id);
    return { overwrites: publicOverwrites(readOverwrites(ctx.db, 'category', id)) };
  });

  app.put('/api/categories/:id/permissions', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const { id } = parseInput(idParam, request.params);
    existingCategory(ctx, id);
    const overwrites = toOverwrites(ctx, parseInput(overwriteListSchema, request.body));
    const before = readOverwrites(ctx.db, 'category', id);
    assertChangesWithinRights(categoryPermissions(ctx.db, member, id), before, overwrites);
    replaceOverwrites(ctx.db, 'category', id, overwrites);
    auditOverwriteChanges(ctx, member.user.id, 'category', id, before, readOverwrites(ctx.db, 'category', id));
    notifyPermissionsChanged(ctx);
    return { overwrites: publicOverwrites(readOverwrites(ctx.db, 'category', id)) };
  });
}
