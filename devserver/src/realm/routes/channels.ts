import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { canInChannel, Member, requireChannelPermission, requireMember, requirePermission } from '../access.js';
import type { RealmContext } from '../context.js';
import { broadcastChannelLists, notifyPermissionsChanged } from '../realtime.js';
import { CHANNEL_TYPES, ChannelRow, channelSettings, findCategory, findChannel, publicOverwrites, readOverwrites, replaceOverwrites } from '../store/channels.js';
import { overwriteListSchema, toOverwrites } from '../overwrite-input.js';
import { channelView, visibleChannels } from '../views.js';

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
    const position = (ctx.db.prepare('SELECT COALESCE(MAX(position), -1) + 1 AS next FROM channels').get() as { next: number }).next;
    const result = ctx.db
      .prepare('INSERT INTO channels (name, description, type, category_id, position, settings, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)')
      .run(body.name, body.description ?? '', body.type, categoryId, position, JSON.stringify({ allowDisplayName: body.allowDisplayName ?? true }), nowSeconds());
    broadcastChannelLists(ctx);
    reply.status(201);
    return channelView(ctx.db, member, findChannel(ctx.db, Number(result.lastInsertRowid))!);
  });

  app.patch('/api/channels/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'MANAGE_CHANNELS');
    const body = parseInput(updateBody, request.body);
    const categoryId = categoryIdOf(ctx, body);
    ctx.db
      .prepare(
        `UPDATE channels SET name = ?, description = ?, type = ?, category_id = ?, position = ?, nsfw = ?, slowmode = ?, settings = ? WHERE id = ?`,
      )
      .run(
        body.name ?? channel.name,
        body.description !== undefined ? body.description ?? '' : channel.description,
        body.type ?? channel.type,
        categoryId !== undefined ? categoryId : channel.category_id,
        body.position ?? channel.position,
        body.nsfw !== undefined ? Number(body.nsfw) : channel.nsfw,
        body.slowmode ?? channel.slowmode,
        body.allowDisplayName !== undefined ? mergeSettings(channel, { allowDisplayName: body.allowDisplayName }) : channel.settings,
        id,
      );
    broadcastChannelLists(ctx);
    return channelView(ctx.db, member, findChannel(ctx.db, id)!);
  });

  app.delete('/api/channels/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'MANAGE_CHANNELS');
    ctx.db.transaction(() => {
      ctx.db.prepare("DELETE FROM overwrites WHERE scope_type = 'channel' AND scope_id = ?").run(id);
      ctx.db.prepare('DELETE FROM channels WHERE id = ?').run(id);
    })();
    broadcastChannelLists(ctx);
    return { ok: true };
  });

  app.post('/api/channels/:id/duplicate', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const channel = visibleChannel(ctx, member, id);
    requirePermission(member, 'MANAGE_CHANNELS');
    const newId = ctx.db.transaction(() => {
      const result = ctx.db
        .prepare('INSERT INTO channels (name, description, type, category_id, position, nsfw, slowmode, settings, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)')
        .run(channel.name, channel.description, channel.type, channel.category_id, channel.position + 1, channel.nsfw, channel.slowmode, channel.settings, nowSeconds());
      const copy = Number(result.lastInsertRowid);
      replaceOverwrites(ctx.db, 'channel', copy, readOverwrites(ctx.db, 'channel', id));
      return copy;
    })();
    broadcastChannelLists(ctx);
    reply.status(201);
    return channelView(ctx.db, member, findChannel(ctx.db, newId)!);
  });

  app.patch('/api/channels/:id/prefs', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    visibleChannel(ctx, member, id);
    const body = parseInput(prefsBody, request.body);
    ctx.db.transaction(() => {
      ctx.db.prepare('INSERT OR IGNORE INTO channel_prefs (user_id, channel_id) VALUES (?, ?)').run(member.user.id, id);
      if (body.muted !== undefined) {
        ctx.db.prepare('UPDATE channel_prefs SET muted = ? WHERE user_id = ? AND channel_id = ?').run(Number(body.muted), member.user.id, id);
      }
      // A late or duplicated mark from another device must not move the read marker back.
      if (body.lastReadAt !== undefined) {
        ctx.db
          .prepare('UPDATE channel_prefs SET last_read_at = MAX(last_read_at, ?) WHERE user_id = ? AND channel_id = ?')
          .run(body.lastReadAt, member.user.id, id);
      }
    })();
    const row = ctx.db.prepare('SELECT muted, last_read_at FROM channel_prefs WHERE user_id = ? AND channel_id = ?').get(member.user.id, id) as {
      muted: number;
      last_read_at: number;
    };
    return { channelId: id, muted: Boolean(row.muted), lastReadAt: row.last_read_at };
  });

  app.get('/api/channels/prefs', async (request) => {
    const member = requireMember(ctx, request);
    const rows = ctx.db.prepare('SELECT channel_id, muted, last_read_at FROM channel_prefs WHERE user_id = ?').all(member.user.id) as {
      channel_id: number;
      muted: number;
      last_read_at: number;
    }[];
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
    ctx.db
      .prepare('UPDATE channels SET slowmode = ?, nsfw = ?, settings = ? WHERE id = ?')
      .run(slowmode ?? channel.slowmode, nsfw !== undefined ? Number(nsfw) : channel.nsfw, mergeSettings(channel, rest), id);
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
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'MANAGE_ROLES');
    const overwrites = toOverwrites(ctx, parseInput(overwriteListSchema, request.body));
    replaceOverwrites(ctx.db, 'channel', id, overwrites);
    notifyPermissionsChanged(ctx);
    return { overwrites: publicOverwrites(readOverwrites(ctx.db, 'channel', id)) };
  });

  app.get('/api/channels/:id/pins', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'READ_CHAT_HISTORY');
    const rows = ctx.db
      .prepare(
        `SELECT p.message_id, p.pinned_by, p.pinned_at, m.content, m.created_at, m.user_id, u.username, u.display_name, u.avatar
         FROM pins p JOIN messages m ON m.id = p.message_id JOIN users u ON u.id = m.user_id
         WHERE p.channel_id = ? ORDER BY p.pinned_at DESC`,
      )
      .all(id);
    return rows;
  });

  app.post('/api/channels/:id/pins', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'PIN_MESSAGES');
    const { messageId } = parseInput(pinBody, request.body);
    const message = ctx.db.prepare('SELECT channel_id, published FROM messages WHERE id = ?').get(messageId) as { channel_id: number; published: number } | undefined;
    if (!message || message.channel_id !== id || !message.published) throw notFound('Message not found');
    ctx.db.prepare('INSERT INTO pins (channel_id, message_id, pinned_by, pinned_at) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING').run(id, messageId, member.user.id, nowSeconds());
    reply.status(201);
    return { ok: true, message_id: messageId };
  });

  app.delete('/api/channels/:id/pins/:messageId', async (request) => {
    const member = requireMember(ctx, request);
    const { id, messageId } = parseInput(pinParams, request.params);
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'PIN_MESSAGES');
    const result = ctx.db.prepare('DELETE FROM pins WHERE channel_id = ? AND message_id = ?').run(id, messageId);
    if (result.changes === 0) throw notFound('Pin not found');
    return { ok: true };
  });
}
