import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { parseInput } from '../../shared/validate.js';
import { requireMember, requirePermission } from '../access.js';
import type { RealmContext } from '../context.js';
import { hasPermission } from '../permissions.js';
import { readSettings, writeSettings } from '../store/settings.js';
import { badRequest, forbidden } from '../../shared/http-error.js';
import { audit, changesBetween } from '../admin/audit.js';
import { serverInfo } from './server-info.js';
import { uploadPath } from '../store/uploads.js';
import { readFilePart, storeUpload } from '../upload-store.js';

const imageRef = z.string().max(1000).regex(/^(\/uploads\/|https?:\/\/)/, 'must be an upload path or an http(s) address').nullish();
const expressionLimit = z.number().int().min(1).max(500).optional();
const settingsBody = z.object({
  name: z.string().trim().min(2).max(50).optional(),
  description: z.string().max(200).optional(),
  registrationOpen: z.boolean().optional(),
  mentionAlias: z.string().trim().min(1).max(20).optional(),
  mediaMaxMb: z.number().int().min(1).max(980).optional(),
  avatarMaxMb: z.number().int().min(1).max(50).optional(),
  maxPins: z.number().int().min(50).max(1000).optional(),
  theaterUploadMaxMb: z.number().int().min(1).optional(),
  maxEmotes: expressionLimit,
  maxAnimatedEmotes: expressionLimit,
  maxStickers: expressionLimit,
  maxAnimatedStickers: expressionLimit,
  serverIcon: imageRef,
  serverBanner: imageRef,
}).loose();

/** The settings the administration dialog edits; moderation and welcome-board keys have their own routes. */
export function adminSettingsView(ctx: RealmContext) {
  const settings = readSettings(ctx.db);
  return {
    name: settings.name,
    description: settings.description,
    registrationOpen: settings.registrationOpen,
    mentionAlias: settings.mentionAlias,
    mediaMaxMb: settings.mediaMaxMb,
    theaterUploadMaxMb: settings.theaterUploadMaxMb,
    theaterUploadHardMaxMb: settings.theaterUploadHardMaxMb,
    maxPins: settings.maxPins,
    avatarMaxMb: settings.avatarMaxMb,
    maxEmotes: settings.maxEmotes,
    maxAnimatedEmotes: settings.maxAnimatedEmotes,
    maxStickers: settings.maxStickers,
    maxAnimatedStickers: settings.maxAnimatedStickers,
    mediaRemoveLimits: settings.mediaRemoveLimits,
    serverIcon: settings.serverIcon,
    serverBanner: settings.serverBanner,
  };
}

export function registerAdminSettingsRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/admin/settings', async (request) => {
    requirePermission(requireMember(ctx, request), 'MANAGE_ROLES');
    return adminSettingsView(ctx);
  });

  app.put('/api/admin/settings', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const body = parseInput(settingsBody, request.body);
    const current = readSettings(ctx.db);
    if (body.theaterUploadMaxMb !== undefined && body.theaterUploadMaxMb > current.theaterUploadHardMaxMb) {
      throw badRequest(`theaterUploadMaxMb: at most ${current.theaterUploadHardMaxMb}`);
    }
    const before = adminSettingsView(ctx);
    if (body.registrationOpen !== undefined && body.registrationOpen !== current.registrationOpen && !hasPermission(member.base, 'TOGGLE_LOCAL_REGISTERING')) {
      throw forbidden('Missing permission: TOGGLE_LOCAL_REGISTERING');
    }
    writeSettings(ctx.db, {
      name: body.name,
      description: body.description,
      registrationOpen: body.registrationOpen,
      mentionAlias: body.mentionAlias ? (body.mentionAlias.startsWith('@') ? body.mentionAlias : `@${body.mentionAlias}`) : undefined,
      mediaMaxMb: body.mediaMaxMb,
      avatarMaxMb: body.avatarMaxMb,
      maxPins: body.maxPins,
      theaterUploadMaxMb: body.theaterUploadMaxMb,
      maxEmotes: body.maxEmotes,
      maxAnimatedEmotes: body.maxAnimatedEmotes,
      maxStickers: body.maxStickers,
      maxAnimatedStickers: body.maxAnimatedStickers,
      serverIcon: body.serverIcon,
      serverBanner: body.serverBanner,
    });
    const after = adminSettingsView(ctx);
    const changes = changesBetween(before, after);
    if (Object.keys(changes).length) audit(ctx, 'SERVER_UPDATE', { actorId: member.user.id, targetType: 'server', details: { changes } });
    ctx.io?.emit('server:info', serverInfo(ctx));
    return after;
  });

  for (const [path, key] of [['server-icon', 'serverIcon'], ['server-banner', 'serverBanner']] as const) {
    app.post(`/api/admin/${path}`, async (request) => {
      const member = requireMember(ctx, request);
      requirePermission(member, 'MANAGE_ROLES');
      const part = await readFilePart(ctx, request);
      const upload = await storeUpload(ctx, member, 'server', part, { imagesOnly: true, content: 'image' });
      writeSettings(ctx.db, { [key]: uploadPath(upload) });
      audit(ctx, key === 'serverIcon' ? 'SERVER_ICON_UPDATE' : 'SERVER_BANNER_UPDATE', { actorId: member.user.id, targetType: 'server', details: { after: uploadPath(upload) } });
      ctx.io?.emit('server:info', serverInfo(ctx));
      return { [key]: uploadPath(upload), url: uploadPath(upload) };
    });
    app.delete(`/api/admin/${path}`, async (request) => {
      const member = requireMember(ctx, request);
      requirePermission(member, 'MANAGE_ROLES');
      writeSettings(ctx.db, { [key]: null });
      audit(ctx, key === 'serverIcon' ? 'SERVER_ICON_UPDATE' : 'SERVER_BANNER_UPDATE', { actorId: member.user.id, targetType: 'server', details: { after: null } });
      ctx.io?.emit('server:info', serverInfo(ctx));
      return { [key]: null };
    });
  }
}
