import { randomBytes } from 'node:crypto';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { routeFileLimit } from '../../shared/body-limits.js';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, conflict, HttpError, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';
import { sniffImage } from '../../shared/image-content.js';
import { findAccountById } from '../store/accounts.js';
import {
  deletePersonalExpression,
  findOwnPersonalExpression,
  insertPersonalExpression,
  listPersonalExpressions,
  PersonalExpressionRow,
  PersonalKind,
  personalNameTaken,
  readPersonalFile,
  renamePersonalExpression,
} from '../store/personal-expressions.js';

/** Each account may keep this many emotes and this many stickers. */
export const PERSONAL_LIMITS: Record<PersonalKind, number> = { emote: 10, sticker: 10 };
export const PERSONAL_EXPRESSION_MAX_BYTES = 2 * 1024 * 1024;
const FILE_PREFIX = '/uploads/personal-expressions/';

const typeParam = z.object({ type: z.enum(['emotes', 'stickers']) });
const renameBody = z.object({ name: z.string().max(256) });
const fileParam = z.object({ name: z.string().regex(/^[A-Za-z0-9_-]{24}\.(png|jpg|gif|webp)$/) });
const userParam = z.object({ userId: z.string().regex(/^\d{1,15}$/) });

/** Lower case, only a-z, 0-9, "_" and "-", at most 64 characters: the names emote codes can carry. */
export function expressionName(value: string): string {
  return value.toLowerCase().replace(/[^a-z0-9_-]/g, '').slice(0, 64);
}

function requiredName(value: string | undefined): string {
  const name = expressionName(value ?? '');
  if (!name) throw badRequest('Expression name is required.');
  return name;
}

type ListKey = 'emotes' | 'anim-emotes' | 'stickers' | 'anim-stickers';
const listKey = (row: PersonalExpressionRow): ListKey => `${row.animated ? 'anim-' : ''}${row.kind}s` as ListKey;

function grouped<T>(rows: PersonalExpressionRow[], entry: (row: PersonalExpressionRow) => T): Record<ListKey, T[]> {
  const lists: Record<ListKey, T[]> = { emotes: [], 'anim-emotes': [], stickers: [], 'anim-stickers': [] };
  for (const row of rows) lists[listKey(row)].push(entry(row));
  return lists;
}

/** Reads the "name" field and the "file" part in whatever order they come. */
async function readUpload(request: FastifyRequest): Promise<{ name: string | undefined; bytes: Buffer }> {
  if (!request.isMultipart()) throw badRequest('Expected multipart form data with a "file" field');
  let name: string | undefined;
  let bytes: Buffer | undefined;
  const limit = routeFileLimit(request);
  for await (const part of request.parts(limit && 'bytes' in limit ? { limits: { fileSize: limit.bytes } } : undefined)) {
    if (part.type === 'file') {
      if (part.fieldname !== 'file' || bytes) {
        part.file.resume();
        continue;
      }
      try {
        bytes = await part.toBuffer();
      } catch {
        throw new HttpError(413, 'File too large. Max upload size exceeded.');
      }
    } else if (part.fieldname === 'name' && typeof part.value === 'string') {
      name = part.value;
    }
  }
  if (!bytes) throw badRequest('Expected multipart form data with a "file" field');
  return { name, bytes };
}

export function registerPersonalExpressionRoutes(app: FastifyInstance, ctx: CentralContext) {
  const fileUrl = (row: PersonalExpressionRow) => `${FILE_PREFIX}${row.stored_name}`;
  const entry = (row: PersonalExpressionRow) => ({ id: row.id, name: row.name, file_url: fileUrl(row), absolute_url: `${ctx.publicUrl()}${fileUrl(row)}` });
  const manifestEntry = (row: PersonalExpressionRow) => ({ name: row.name, file_url: fileUrl(row), absolute_url: `${ctx.publicUrl()}${fileUrl(row)}` });

  app.get('/api/profile/personal-expressions', async (request) => {
    const account = requireAccount(ctx, request);
    const rows = listPersonalExpressions(ctx.db, account.id);
    const count = (kind: PersonalKind) => rows.filter((row) => row.kind === kind).length;
    return {
      ...grouped(rows, entry),
      counts: { emotes: count('emote'), stickers: count('sticker') },
      limits: { emotes: PERSONAL_LIMITS.emote, stickers: PERSONAL_LIMITS.sticker },
    };
  });

  app.get('/api/profile/personal-expressions/manifest', async (request) => {
    const account = requireAccount(ctx, request);
    return grouped(listPersonalExpressions(ctx.db, account.id), manifestEntry);
  });

  // Read by every client that draws a personal code, on any realm, without credentials.
  app.get('/api/profile/:userId/personal-expressions/manifest', async (request) => {
    const { userId } = parseInput(userParam, request.params);
    const account = findAccountById(ctx.db, Number(userId));
    if (!account) throw notFound('Account not found');
    return grouped(listPersonalExpressions(ctx.db, account.id), manifestEntry);
  });

  app.post('/api/profile/personal-expressions/:type', async (request, reply) => {
    const account = requireAccount(ctx, request);
    const kind: PersonalKind = parseInput(typeParam, request.params).type === 'emotes' ? 'emote' : 'sticker';
    const upload = await readUpload(request);
    const name = requiredName(upload.name);
    const image = sniffImage(upload.bytes);
    if (!image) throw badRequest('Only PNG, APNG, JPEG, GIF or WebP images are accepted');
    if (personalNameTaken(ctx.db, account.id, kind, name)) throw conflict(`You already have a ${kind} named ${name}`);
    const limit = PERSONAL_LIMITS[kind];
    const id = insertPersonalExpression(
      ctx.db,
      {
        accountId: account.id,
        kind,
        animated: image.animated,
        name,
        storedName: randomBytes(18).toString('base64url') + image.extension,
        mime: image.mime,
        data: upload.bytes,
        createdAt: nowSeconds(),
      },
      limit,
    );
    if (id === null) throw new HttpError(409, `You can upload up to ${limit} ${kind}s`);
    reply.status(201);
    return entry(findOwnPersonalExpression(ctx.db, account.id, id)!);
  });

  // Another account's expression answers as a missing one: its ids are not probed this way.
  app.patch('/api/profile/personal-expressions/:id', async (request) => {
    const account = requireAccount(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const row = findOwnPersonalExpression(ctx.db, account.id, id);
    if (!row) throw notFound('Expression not found');
    const name = requiredName(parseInput(renameBody, request.body).name);
    if (personalNameTaken(ctx.db, account.id, row.kind, name, row.id)) throw conflict(`You already have a ${row.kind} named ${name}`);
    renamePersonalExpression(ctx.db, account.id, id, name);
    return entry(findOwnPersonalExpression(ctx.db, account.id, id)!);
  });

  app.delete('/api/profile/personal-expressions/:id', async (request) => {
    const account = requireAccount(ctx, request);
    const { id } = parseInput(idParam, request.params);
    if (!deletePersonalExpression(ctx.db, account.id, id)) throw notFound('Expression not found');
    return { ok: true };
  });

  // Served without a token, like the realm's uploads: the random names are the capability.
  app.get(`${FILE_PREFIX}:name`, async (request, reply) => {
    const { name } = parseInput(fileParam, request.params);
    const file = readPersonalFile(ctx.db, name);
    if (!file) throw notFound('File not found');
    return reply
      .header('content-type', file.mime)
      .header('x-content-type-options', 'nosniff')
      .header('content-security-policy', "default-src 'none'; sandbox")
      .header('cache-control', 'public, max-age=31536000, immutable')
      .send(file.data);
  });
}
