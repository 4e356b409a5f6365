import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { canInChannel, channelPermissions, Member, requireChannelPermission, requireMember, requirePermission } from '../access.js';
import type { RealmContext } from '../context.js';
import { broadcastChannelLists, notifyPermissionsChanged } from '../realtime.js';
import { listChannelPrefs, updateChannelPrefs } from '../store/channel-prefs.js';
import {
  CHANNEL_TYPES,
  ChannelRow,
  channelSettings,
  deleteChannel,
  duplicateChannel,
  findCategory,
  findChannel,
  insertChannel,
  publicOverwrites,
  readOverwrites,
  replaceOverwrites,
  updateChannel,
  updateChannelSettings,
} from '../store/channels.js';
import { findMessageRow } from '../store/messages.js';
import { addPin, listPins, removePin } from '../store/pins.js';
import { assertChangesWithinRights, overwriteListSchema, toOverwrites } from '../overwrite-input.js';
import { channelView, visibleChannels } from '../views.js';
import { audit, auditOverwriteChanges, changesBetween } from '../admin/audit.js';
import { deleteWebhooksOf } from '../store/webhooks.js';
import { readSettings } from '../store/settings.js';

const optionalCategory = z.union([z.coerce.number().int().positive(), z.null()]).optional();
const createBody = z.object({
  name: z.string().trim().min(1).max(100),
  description: z.string().max(1024).nullish(),
  type: z.enum(CHANNEL_TYPES).default('basic'),
  categoryId: optionalCategory,
  category_id: optionalCategory,
  allowDisplayName: z.boolean().optional(),
});
const updateBody = z.object({
  name: z.string().trim().min(1).max(100).optional(),
  description: z.string().max(1024).nullish(),
  type: z.enum(CHANNEL_TYPES).optional(),
  categoryId: optionalCategory,
  category_id: optionalCategory,
  position: z.number().int().min(0).max(100000).optional(),
  nsfw: z.union([z.boolean(), z.literal(0), z.literal(1)]).optional(),
  slowmode: z.number().int().min(0).max(21600).optional(),
  allowDisplayName: z.boolean().optional(),
});
const settingsBody = z.object({
  slowmode: z.number().int().min(0).max(21600).optional(),
  userLimit: z.number().int().min(0).max(99).optional(),
  bitrate: z.number().int().min(8000).max(384000).optional(),
  videoQualityMode: z.string().max(20).optional(),
  defaultFramerate: z.number().int().min(1).max(240).optional(),
  threadAutoArchive: z.union([z.literal(0), z.literal(60), z.literal(1440), z.literal(4320), z.literal(10080)]).optional(),
  threadCooldown: z.number().int().min(0).max(86400).optional(),
  forumLayout: z.string().max(20).optional(),
  nsfw: z.boolean().optional(),
  allowDisplayName: z.boolean().optional(),
});
const prefsBody = z.object({ muted: z.boolean().optional(), lastReadAt: z.number().int().min(0).optional() });
const pinBody = z.object({ messageId: z.coerce.number().int().positive() });
const pinParams = z.object({ id: z.coerce.number().int().positive(), messageId: z.coerce.number().int().positive() });

/** A channel the member can see; channels they cannot see answer like missing ones. */
export function visibleChannel(ctx: RealmContext, member: Member, id: number): ChannelRow {
  const channel = findChannel(ctx.db, id);
  if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw notFound('Channel not found');
  return channel;
}

function categoryIdOf(ctx: RealmContext, body: { categoryId?: number | null; category_id?: number | null }): number | null | undefined {
  const value = body.categoryId !== undefined ? body.categoryId : body.category_id;
  if (value !== undefined && value !== null && !findCategory(ctx.db, value)) throw badRequest('Category not found');
  return value;
}

function mergeSettings(channel: ChannelRow, patch: Record<string, unknown>): string {
  const { slowmode: _slowmode, nsfw: _nsfw, ...current } = channelSettings(channel);
  return JSON.stringify({ ...current, ...patch });
}

export function registerChannelRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/channels', async (request) => visibleChannels(ctx.db, requireMember(ctx, request)));

  app.post('/api/channels', async (request, reply) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_CHANNELS');
    const body = parseInput(createBody, request.body);
    const categoryId = categoryIdOf(ctx, body) ?? null;
    const id = insertChannel(ctx.db, {
      name: body.name,
      description: body.description ?? '',
      type: body.type,
      categoryId,
      settings: JSON.stringify({ allowDisplayName: body.allowDisplayName ?? true }),
      createdAt: nowSeconds(),
      // New text channels start with the realm's default slow mode; each channel may change its own.
      slowmode: body.type === 'voice' ? 0 : readSettings(ctx.db).defaultSlowmode,
    });
    audit(ctx, 'CHANNEL_CREATE', { actorId: member.user.id, targetType: 'channel', targetId: id, details: { name: body.name, type: body.type } });
    broadcastChannelLists(ctx);
    reply.status(201);
    return channelView(ctx.db, member, findChannel(ctx.db, id)!);
  });

  app.patch('/api/channels/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'MANAGE_CHANNELS');
    const body = parseInput(updateBody, request.body);
    const categoryId = categoryIdOf(ctx, body);
    updateChannel(ctx.db, {
      id,
      name: body.name ?? channel.name,
      description: body.description !== undefined ? body.description ?? '' : channel.description,
      type: body.type ?? channel.type,
      category_id: categoryId !== undefined ? categoryId : channel.category_id,
      position: body.position ?? channel.position,
      nsfw: body.nsfw !== undefined ? Number(body.nsfw) : channel.nsfw,
      slowmode: body.slowmode ?? channel.slowmode,
      settings: body.allowDisplayName !== undefined ? mergeSettings(channel, { allowDisplayName: body.allowDisplayName }) : channel.settings,
    });
    const updated = findChannel(ctx.db, id)!;
    audit(ctx, 'CHANNEL_UPDATE', { actorId: member.user.id, targetType: 'channel', targetId: id, details: { changes: changesBetween({ ...channel }, { ...updated }) } });
    broadcastChannelLists(ctx);
    return channelView(ctx.db, member, findChannel(ctx.db, id)!);
  });

  app.delete('/api/channels/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'MANAGE_CHANNELS');
    deleteChannel(ctx.db, id);
    deleteWebhooksOf(ctx.db, 'channel', id);
    audit(ctx, 'CHANNEL_DELETE', { actorId: member.user.id, targetType: 'channel', targetId: id, details: { name: channel.name } });
    broadcastChannelLists(ctx);
    return { ok: true };
  });

  app.post('/api/channels/:id/duplicate', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requirePermission(member, 'MANAGE_CHANNELS');
    const newId = duplicateChannel(ctx.db, channel, nowSeconds());
    broadcastChannelLists(ctx);
    reply.status(201);
    return channelView(ctx.db, member, findChannel(ctx.db, newId)!);
  });

  app.patch('/api/channels/:id/prefs', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    visibleChannel(ctx, member, id);
    const body = parseInput(prefsBody, request.body);
    const row = updateChannelPrefs(ctx.db, member.user.id, id, { muted: body.muted, lastReadAt: body.lastReadAt });
    return { channelId: id, muted: Boolean(row.muted), lastReadAt: row.last_read_at };
  });

  app.get('/api/channels/prefs', async (request) => {
    const member = requireMember(ctx, request);
    const rows = listChannelPrefs(ctx.db, member.user.id);
    return Object.fromEntries(rows.map((row) => [row.channel_id, { muted: Boolean(row.muted), lastReadAt: row.last_read_at }]));
  });

  app.get('/api/channels/:id/settings', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    return channelSettings(visibleChannel(ctx, member, id));
  });

  app.patch('/api/channels/:id/settings', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'MANAGE_CHANNELS');
    const { slowmode, nsfw, ...rest } = parseInput(settingsBody, request.body);
    updateChannelSettings(ctx.db, id, slowmode ?? channel.slowmode, nsfw !== undefined ? Number(nsfw) : channel.nsfw, mergeSettings(channel, rest));
    broadcastChannelLists(ctx);
    return channelSettings(findChannel(ctx.db, id)!);
  });

  app.get('/api/channels/:id/permissions', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'MANAGE_ROLES');
    return { overwrites: publicOverwrites(readOverwrites(ctx.db, 'channel', id)) };
  });

  app.put('/api/channels/:id/permissions', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'MANAGE_ROLES');
    const overwrites = toOverwrites(ctx, parseInput(overwriteListSchema, request.body));
    const before = readOverwrites(ctx.db, 'channel', id);
    assertChangesWithinRights(channelPermissions(ctx.db, member, channel), before, overwrites);
    replaceOverwrites(ctx.db, 'channel', id, overwrites);
    auditOverwriteChanges(ctx, member.user.id, 'channel', id, before, readOverwrites(ctx.db, 'channel', id));
    notifyPermissionsChanged(ctx);
    return { overwrites: publicOverwrites(readOverwrites(ctx.db, 'channel', id)) };
  });

  app.get('/api/channels/:id/pins', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'READ_CHAT_HISTORY');
    return listPins(ctx.db, id);
  });

  app.post('/api/channels/:id/pins', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'PIN_MESSAGES');
    const { messageId } = parseInput(pinBody, request.body);
    const message = findMessageRow(ctx.db, messageId);
    if (!message || message.channel_id !== id || !message.published) throw notFound('Message not found');
    addPin(ctx.db, id, messageId, member.user.id, nowSeconds());
    reply.status(201);
    return { ok: true, message_id: messageId };
  });

  app.delete('/api/channels/:id/pins/:messageId', async (request) => {
    const member = requireMember(ctx, request);
    const { id, messageId } = parseInput(pinParams, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'PIN_MESSAGES');
    if (!removePin(ctx.db, id, messageId)) throw notFound('Pin not found');
    return { ok: true };
  });
}
