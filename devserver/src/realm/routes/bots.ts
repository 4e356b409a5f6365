import { createHash, randomBytes } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, conflict, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { requireMember, requirePermission } from '../access.js';
import { audit, changesBetween } from '../admin/audit.js';
import { commandsOf } from '../bots/echo.js';
import { botCard } from '../bots/interactions.js';
import { CONSENT_SCOPES, normalizeScopes, parseGranted, parseScopes } from '../bots/scopes.js';
import type { RealmContext } from '../context.js';
import {
  BotRow,
  botDmConversations,
  botDmMessages,
  deleteBot,
  findBot,
  findBotByName,
  findConsent,
  insertBot,
  listBots,
  markBotDmsRead,
  saveConsent,
  updateBot,
} from '../store/bots.js';
import { findUserByName } from '../store/users.js';
import { uploadPath } from '../store/uploads.js';
import { storeUpload, uploadLimitBytes } from '../upload-store.js';

const scopeList = z.array(z.enum(CONSENT_SCOPES)).max(CONSENT_SCOPES.length);
const createBody = z.object({ username: z.string().regex(/^[A-Za-z0-9_]{3,32}$/, 'must be 3 to 32 letters, digits or underscores'), requestedScopes: scopeList.default([]) });
const patchBody = z.object({ enabled: z.boolean().optional(), requestedScopes: scopeList.optional() });
const profileBody = z.object({ displayName: z.string().trim().max(32).nullish(), bio: z.string().max(500).nullish() });
const consentBody = z.object({
  decision: z.enum(['allowed', 'denied']),
  scopes: z.partialRecord(z.enum(CONSENT_SCOPES), z.boolean()).default({}),
});
const botParam = z.object({ botId: z.coerce.number().int().positive() });

const hashToken = (token: string) => createHash('sha256').update(token).digest('hex');
const newToken = () => `whb_${randomBytes(32).toString('base64url')}`;

function adminView(bot: BotRow) {
  return {
    id: bot.id,
    username: bot.username,
    displayName: bot.display_name,
    bio: bot.bio,
    avatar: bot.avatar,
    banner: bot.banner,
    kind: bot.kind === 'plugin' ? 'plugin' : null,
    pluginStatus: bot.plugin_status,
    enabled: Boolean(bot.enabled),
    requestedScopes: parseScopes(bot.requested_scopes),
    hasToken: bot.token_hash !== null,
    commands: commandsOf(bot).map((command) => command.name),
    created_at: bot.created_at,
  };
}

function existingBot(ctx: RealmContext, id: number): BotRow {
  const bot = findBot(ctx.db, id);
  if (!bot) throw notFound('Bot not found');
  return bot;
}

const columnsOf = (bot: BotRow) => ({
  display_name: bot.display_name,
  bio: bot.bio,
  avatar: bot.avatar,
  banner: bot.banner,
  plugin_status: bot.plugin_status,
  enabled: bot.enabled,
  requested_scopes: bot.requested_scopes,
  token_hash: bot.token_hash,
});

export function registerBotRoutes(app: FastifyInstance, ctx: RealmContext) {
  const commandsChanged = () => ctx.io?.emit('bots:commands_updated');

  app.get('/api/bots/commands', async (request) => {
    requireMember(ctx, request);
    const commands = listBots(ctx.db)
      .filter((bot) => bot.enabled && bot.plugin_status !== 'pending')
      .flatMap((bot) => commandsOf(bot).map((command) => ({ ...command, botId: bot.id, bot: botCard(bot), requestedScopes: parseScopes(bot.requested_scopes) })));
    return { commands };
  });

  app.get('/api/bots/dms', async (request) => {
    const member = requireMember(ctx, request);
    return botDmConversations(ctx.db, member.user.id).flatMap((row) => {
      const bot = findBot(ctx.db, row.bot_id);
      return bot
        ? [{ botId: bot.id, botUserId: null, username: bot.username, displayName: bot.display_name ?? bot.username, avatar: bot.avatar, unread: row.unread, lastMessageAt: row.last_message_at }]
        : [];
    });
  });

  app.get('/api/bots/dms/:botId', async (request) => {
    const member = requireMember(ctx, request);
    const { botId } = parseInput(botParam, request.params);
    existingBot(ctx, botId);
    const messages = botDmMessages(ctx.db, member.user.id, botId, 200).map((row) => ({ id: row.id, botId: row.bot_id, sender: row.sender, content: row.content, created_at: row.created_at }));
    return { messages };
  });

  app.post('/api/bots/dms/:botId/read', async (request) => {
    const member = requireMember(ctx, request);
    const { botId } = parseInput(botParam, request.params);
    existingBot(ctx, botId);
    markBotDmsRead(ctx.db, member.user.id, botId);
    return { ok: true };
  });

  app.get('/api/bots/:botId/consent', async (request) => {
    const member = requireMember(ctx, request);
    const { botId } = parseInput(botParam, request.params);
    const bot = existingBot(ctx, botId);
    const consent = findConsent(ctx.db, botId, member.user.id);
    return {
      bot: botCard(bot),
      requestedScopes: parseScopes(bot.requested_scopes),
      decision: consent?.decision ?? null,
      scopes: consent ? parseGranted(consent.scopes) : {},
    };
  });

  app.put('/api/bots/:botId/consent', async (request) => {
    const member = requireMember(ctx, request);
    const { botId } = parseInput(botParam, request.params);
    const bot = existingBot(ctx, botId);
    const body = parseInput(consentBody, request.body);
    const requested = new Set(parseScopes(bot.requested_scopes));
    // Only what the bot asked for can be granted, and nothing at all with a denial.
    const scopes = Object.fromEntries(CONSENT_SCOPES.map((scope) => [scope, body.decision === 'allowed' && requested.has(scope) && body.scopes[scope] === true]));
    saveConsent(ctx.db, { bot_id: botId, user_id: member.user.id, decision: body.decision, scopes: JSON.stringify(scopes), updated_at: nowSeconds() });
    return { ok: true, decision: body.decision, scopes };
  });

  app.get('/api/bots', async (request) => {
    requirePermission(requireMember(ctx, request), 'MANAGE_BOTS');
    return { bots: listBots(ctx.db).map(adminView) };
  });

  app.post('/api/bots', async (request, reply) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_BOTS');
    const body = parseInput(createBody, request.body);
    // A bot must not pass for a member either.
    if (findBotByName(ctx.db, body.username) || findUserByName(ctx.db, body.username)) throw conflict('That name is already taken');
    const token = newToken();
    const id = insertBot(ctx.db, {
      username: body.username, display_name: null, bio: null, avatar: null, banner: null, kind: 'custom', plugin_status: null, enabled: 1,
      requested_scopes: JSON.stringify(normalizeScopes(body.requestedScopes)), token_hash: hashToken(token), created_at: nowSeconds(),
    });
    audit(ctx, 'BOT_CREATE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { username: body.username } });
    commandsChanged();
    reply.status(201);
    return { bot: adminView(findBot(ctx.db, id)!), token };
  });

  app.patch('/api/bots/:id', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_BOTS');
    const { id } = parseInput(idParam, request.params);
    const bot = existingBot(ctx, id);
    const body = parseInput(patchBody, request.body);
    const next = {
      ...columnsOf(bot),
      enabled: body.enabled !== undefined ? Number(body.enabled) : bot.enabled,
      requested_scopes: body.requestedScopes ? JSON.stringify(normalizeScopes(body.requestedScopes)) : bot.requested_scopes,
    };
    updateBot(ctx.db, id, next);
    if (body.enabled !== undefined && Number(body.enabled) !== bot.enabled) {
      audit(ctx, body.enabled ? 'BOT_ENABLE' : 'BOT_DISABLE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { username: bot.username } });
    }
    if (body.requestedScopes) {
      audit(ctx, 'BOT_UPDATE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { changes: changesBetween({ requestedScopes: parseScopes(bot.requested_scopes) }, { requestedScopes: parseScopes(next.requested_scopes) }) } });
    }
    commandsChanged();
    return { bot: adminView(findBot(ctx.db, id)!) };
  });

  app.patch('/api/bots/:id/profile', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_BOTS');
    const { id } = parseInput(idParam, request.params);
    const bot = existingBot(ctx, id);
    const body = parseInput(profileBody, request.body);
    updateBot(ctx.db, id, {
      ...columnsOf(bot),
      display_name: body.displayName !== undefined ? body.displayName || null : bot.display_name,
      bio: body.bio !== undefined ? body.bio || null : bot.bio,
    });
    audit(ctx, 'BOT_UPDATE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { changes: changesBetween({ displayName: bot.display_name, bio: bot.bio }, { displayName: body.displayName, bio: body.bio }) } });
    commandsChanged();
    return { bot: adminView(findBot(ctx.db, id)!) };
  });

  for (const field of ['avatar', 'banner'] as const) {
    app.post(`/api/bots/:id/${field}`, async (request) => {
      const member = requireMember(ctx, request);
      requirePermission(member, 'MANAGE_BOTS');
      const { id } = parseInput(idParam, request.params);
      const bot = existingBot(ctx, id);
      if (!request.isMultipart()) throw badRequest(`Expected multipart form data with a "${field}" field`);
      const part = await request.file({ limits: { fileSize: uploadLimitBytes(ctx, request), files: 1 } });
      if (!part || part.fieldname !== field) {
        part?.file.resume();
        throw badRequest(`Expected multipart form data with a "${field}" field`);
      }
      const upload = await storeUpload(ctx, member, field === 'avatar' ? 'avatars' : 'banners', part, { imagesOnly: true, content: 'image' });
      updateBot(ctx.db, id, { ...columnsOf(bot), [field]: uploadPath(upload) });
      audit(ctx, 'BOT_UPDATE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { [field]: uploadPath(upload) } });
      return { bot: adminView(findBot(ctx.db, id)!), [field]: uploadPath(upload) };
    });
  }

  app.post('/api/bots/:id/install', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_BOTS');
    const { id } = parseInput(idParam, request.params);
    const bot = existingBot(ctx, id);
    if (bot.kind !== 'plugin' || bot.plugin_status !== 'pending') throw badRequest('This bot is not waiting for approval');
    updateBot(ctx.db, id, { ...columnsOf(bot), plugin_status: 'installed' });
    audit(ctx, 'BOT_UPDATE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { pluginStatus: 'installed' } });
    commandsChanged();
    return { bot: adminView(findBot(ctx.db, id)!) };
  });

  app.post('/api/bots/:id/regenerate-token', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_BOTS');
    const { id } = parseInput(idParam, request.params);
    const bot = existingBot(ctx, id);
    if (bot.kind === 'plugin') throw badRequest('Plugin bots run inside the server and have no token');
    const token = newToken();
    updateBot(ctx.db, id, { ...columnsOf(bot), token_hash: hashToken(token) });
    audit(ctx, 'BOT_TOKEN_REGENERATE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { username: bot.username } });
    return { bot: adminView(findBot(ctx.db, id)!), token };
  });

  app.delete('/api/bots/:id', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_BOTS');
    const { id } = parseInput(idParam, request.params);
    const bot = existingBot(ctx, id);
    if (bot.kind === 'plugin') throw badRequest('Plugin bots come with the server: disable them instead');
    deleteBot(ctx.db, id);
    audit(ctx, 'BOT_DELETE', { actorId: member.user.id, targetType: 'bot', targetId: id, details: { username: bot.username } });
    commandsChanged();
    return { ok: true };
  });
}
