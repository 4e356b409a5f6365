import { randomBytes } from 'node:crypto';
import { createWriteStream } from 'node:fs';
import { mkdir, stat, unlink } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { pipeline } from 'node:stream/promises';
import type { MultipartFile } from '@fastify/multipart';
import type { FastifyRequest } from 'fastify';
import { nowSeconds } from '../shared/clock.js';
import { badRequest, HttpError } from '../shared/http-error.js';
import type { Member } from './access.js';
import type { RealmContext } from './context.js';
import { insertUpload, UploadFolder, UploadRow } from './store/uploads.js';

/** Hard ceiling for one upload; the realm's settings narrow it per request. */
export const UPLOAD_LIMIT_BYTES = 980 * 1024 * 1024;

const MIME_PATTERN = /^[a-z]+\/[a-z0-9.+-]+$/;
export const IMAGE_TYPES = /^image\/(png|jpeg|gif|webp|apng|avif)$/;

/** Reads the multipart "file" field, or answers 400. Other fields that came before it are in `fields`. */
export async function readFilePart(request: FastifyRequest, maxBytes: number): Promise<MultipartFile> {
  if (!request.isMultipart()) throw badRequest('Expected multipart form data with a "file" field');
  const part = await request.file({ limits: { fileSize: maxBytes, files: 1 } });
  if (!part || part.fieldname !== 'file') throw badRequest('Expected multipart form data with a "file" field');
  return part;
}

/**
 * Stores an uploaded file under a random name in its folder and records it. Files cut off at the
 * size limit are removed and answered with 413.
 */
export async function storeUpload(
  ctx: RealmContext,
  member: Member,
  folder: UploadFolder,
  part: MultipartFile,
  options: { imagesOnly?: boolean } = {},
): Promise<UploadRow> {
  const mime = MIME_PATTERN.test(part.mimetype) ? part.mimetype : 'application/octet-stream';
  if (options.imagesOnly && !IMAGE_TYPES.test(mime)) {
    part.file.resume();
    throw badRequest('Only PNG, JPEG, GIF, WebP, APNG or AVIF images are accepted');
  }
  const extension = extname(part.filename).toLowerCase();
  const storedName = randomBytes(18).toString('base64url') + (/^\.[a-z0-9]{1,10}$/.test(extension) ? extension : '');
  const directory = join(ctx.uploadsDir, folder);
  await mkdir(directory, { recursive: true });
  const path = join(directory, storedName);
  await pipeline(part.file, createWriteStream(path, { flags: 'wx' }));
  if (part.file.truncated) {
    await unlink(path).catch(() => undefined);
    throw new HttpError(413, 'File too large. Max upload size exceeded.');
  }
  const { size } = await stat(path);
  return insertUpload(ctx.db, {
    userId: member.user.id,
    folder,
    storedName,
    originalName: part.filename.slice(0, 255),
    mime,
    size,
    createdAt: nowSeconds(),
  });
}
