import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { conflict, forbidden, HttpError, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { Member, requireMember, requirePermission } from '../access.js';
import { audit } from '../admin/audit.js';
import type { RealmContext } from '../context.js';
import { hasPermission } from '../permissions.js';
import { countExpressions, deleteExpression, EXPRESSION_TYPES, ExpressionRow, ExpressionType, expressionNameTaken, findExpression, insertExpression, listExpressions } from '../store/expressions.js';
import { readSettings, RealmSettings } from '../store/settings.js';
import { findUpload, uploadPath } from '../store/uploads.js';
import { discardUpload, readFilePart, storeUpload } from '../upload-store.js';

export const EXPRESSION_MAX_BYTES = 5 * 1024 * 1024;
const nameSchema = z.string().trim().regex(/^[A-Za-z0-9_]{2,64}$/, 'must be 2 to 64 letters, digits or underscores');
const typeSchema = z.enum(EXPRESSION_TYPES);

const LIMIT_OF: Record<ExpressionType, keyof RealmSettings> = {
  emotes: 'maxEmotes',
  'anim-emotes': 'maxAnimatedEmotes',
  stickers: 'maxStickers',
  'anim-stickers': 'maxAnimatedStickers',
};

function requireManage(member: Member, type: ExpressionType): void {
  requirePermission(member, type.endsWith('emotes') ? 'MANAGE_CUSTOM_EMOTES' : 'MANAGE_CUSTOM_STICKERS');
}

function limits(ctx: RealmContext) {
  const settings = readSettings(ctx.db);
  return { maxEmotes: settings.maxEmotes, maxAnimatedEmotes: settings.maxAnimatedEmotes, maxStickers: settings.maxStickers, maxAnimatedStickers: settings.maxAnimatedStickers };
}

const view = (ctx: RealmContext, row: ExpressionRow) => ({ id: row.id, type: row.type, name: row.name, file_url: row.file_url, absolute_url: `${ctx.publicUrl()}${row.file_url}` });

/** Reads the multipart fields that come before the file as text; later ones are not seen. */
function fieldText(fields: Record<string, unknown>, key: string): string | undefined {
  const field = fields[key] as { value?: unknown } | undefined;
  return typeof field?.value === 'string' ? field.value : undefined;
}

/** Refuses a kind at its limit, and a name the kind already has. */
function checkRoomFor(ctx: RealmContext, type: ExpressionType, name: string): void {
  const limit = readSettings(ctx.db)[LIMIT_OF[type]] as number;
  if (countExpressions(ctx.db, type) >= limit) throw new HttpError(409, `This server already has the most ${type} it allows (${limit})`);
  if (expressionNameTaken(ctx.db, type, name)) throw conflict(`An expression named ${name} already exists`);
}

export function registerExpressionRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/expressions', async (request) => {
    requireMember(ctx, request);
    return listExpressions(ctx.db).map((row) => view(ctx, row));
  });

  app.get('/api/expressions/limits', async (request) => {
    requireMember(ctx, request);
    return limits(ctx);
  });

  // Clients draw this realm's emote codes wherever they are shown, on other realms too, and ask
  // for the manifest without credentials; it names only what the public upload files show anyway.
  app.get('/api/expressions/manifest', async () => {
    const rows = listExpressions(ctx.db).map((row) => ({ ...view(ctx, row), animated: row.type.startsWith('anim-') }));
    return { emotes: rows.filter((row) => row.type.endsWith('emotes')), stickers: rows.filter((row) => row.type.endsWith('stickers')) };
  });

  // The kind is named by the path (`/api/expressions/emotes`), or, on the bare path, by a query
  // parameter or a field before the file; either way it is checked (and the right for it) before a
  // byte of the file is stored.
  const createExpression = async (request: FastifyRequest, reply: FastifyReply, typeInPath?: string) => {
    const member = requireMember(ctx, request);
    if (!hasPermission(member.base, 'MANAGE_CUSTOM_EMOTES') && !hasPermission(member.base, 'MANAGE_CUSTOM_STICKERS')) {
      throw forbidden('Missing permission: MANAGE_CUSTOM_EMOTES');
    }
    const query = request.query as Record<string, unknown> | undefined;
    if (typeInPath !== undefined) parseInput(typeSchema, typeInPath, 'type');
    const part = await readFilePart(ctx, request);
    try {
      const type = parseInput(typeSchema, typeInPath ?? fieldText(part.fields, 'type') ?? query?.type ?? 'emotes', 'type');
      requireManage(member, type);
      const givenName = fieldText(part.fields, 'name') ?? (typeof query?.name === 'string' ? query.name : undefined);
      const name = parseInput(nameSchema, givenName ?? part.filename.replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9_]/g, '_'), 'name');
      checkRoomFor(ctx, type, name);
      const upload = await storeUpload(ctx, member, 'server', part, { imagesOnly: true, content: type.startsWith('anim-') ? 'animated-image' : 'image' });
      let id: number;
      try {
        // Checked again once the file is in: another upload of the same name may have come first.
        checkRoomFor(ctx, type, name);
        id = insertExpression(ctx.db, { type, name, file_url: uploadPath(upload), created_by: member.user.id, created_at: nowSeconds() });
      } catch (error) {
        await discardUpload(ctx, upload);
        throw error;
      }
      audit(ctx, 'EXPRESSION_CREATE', { actorId: member.user.id, targetType: 'expression', targetId: id, details: { name, type } });
      ctx.io?.emit('expressions:updated');
      reply.status(201);
      return view(ctx, findExpression(ctx.db, id)!);
    } catch (error) {
      part.file.resume();
      throw error;
    }
  };
  app.post('/api/expressions', (request, reply) => createExpression(request, reply));
  app.post('/api/expressions/:type', (request, reply) => createExpression(request, reply, (request.params as { type: string }).type));

  app.delete('/api/expressions/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const row = findExpression(ctx.db, id);
    if (!row) throw notFound('Expression not found');
    requireManage(member, row.type);
    deleteExpression(ctx.db, id);
    // The file goes with its record, so its address answers 404 rather than naming a missing file.
    const stored = /^\/uploads\/server\/([A-Za-z0-9_.-]+)$/.exec(row.file_url)?.[1];
    const upload = stored ? findUpload(ctx.db, 'server', stored) : undefined;
    if (upload) await discardUpload(ctx, upload);
    audit(ctx, 'EXPRESSION_DELETE', { actorId: member.user.id, targetType: 'expression', targetId: id, details: { name: row.name, type: row.type } });
    ctx.io?.emit('expressions:updated');
    return { ok: true };
  });
}

