import { randomBytes } from 'node:crypto';
import { createWriteStream } from 'node:fs';
import { mkdir, readFile, stat, unlink } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { pipeline } from 'node:stream/promises';
import type { MultipartFile } from '@fastify/multipart';
import type { FastifyRequest } from 'fastify';
import { MB, routeFileLimit } from '../shared/body-limits.js';
import { nowSeconds } from '../shared/clock.js';
import { badRequest, HttpError } from '../shared/http-error.js';
import { sniffImage } from '../shared/image-content.js';
import type { Member } from './access.js';
import type { RealmContext } from './context.js';
import { readSettings } from './store/settings.js';
import { deleteUpload, insertUpload, UploadFolder, UploadRow } from './store/uploads.js';

/** Hard ceiling for one upload; the realm's settings narrow it per request. */
export const UPLOAD_LIMIT_BYTES = 980 * 1024 * 1024;

const MIME_PATTERN = /^[a-z]+\/[a-z0-9.+-]+$/;
export const IMAGE_TYPES = /^image\/(png|jpeg|gif|webp|apng|avif)$/;

/**
 * The most one file may weigh on the route `request` came in on: its entry in the realm's table of
 * body limits, read against the realm's settings as they are now. A route the table does not name
 * takes the chat attachment limit.
 */
export function uploadLimitBytes(ctx: RealmContext, request: FastifyRequest): number {
  const limit = routeFileLimit(request) ?? { realmSetting: 'mediaMaxMb' };
  if ('bytes' in limit) return limit.bytes;
  const settings = readSettings(ctx.db);
  const ceiling = limit.realmSetting === 'theaterUploadMaxMb' ? settings.theaterUploadHardMaxMb * MB : UPLOAD_LIMIT_BYTES;
  return Math.min(settings[limit.realmSetting] * MB, ceiling);
}

/**
 * Reads the multipart "file" field within the route's upload limit, or answers 400. Other fields that
 * came before it are in `fields`.
 */
export async function readFilePart(ctx: RealmContext, request: FastifyRequest): Promise<MultipartFile> {
  if (!request.isMultipart()) throw badRequest('Expected multipart form data with a "file" field');
  const part = await request.file({ limits: { fileSize: uploadLimitBytes(ctx, request), files: 1 } });
  if (!part || part.fieldname !== 'file') throw badRequest('Expected multipart form data with a "file" field');
  return part;
}

export interface UploadChecks {
  /** The declared type must be an image type. */
  imagesOnly?: boolean;
  /**
   * The bytes must be a PNG, APNG, JPEG, GIF or WebP image ('animated-image': an animated one); the
   * stored type is what the bytes are, whatever was declared. For pictures the whole realm shows.
   */
  content?: 'image' | 'animated-image';
}

/**
 * Stores an uploaded file under a random name in its folder and records it. Files cut off at the
 * size limit are removed and answered with 413; files whose bytes are not what was asked for are
 * removed and answered with 400.
 */
export async function storeUpload(ctx: RealmContext, member: Member, folder: UploadFolder, part: MultipartFile, options: UploadChecks = {}): Promise<UploadRow> {
  let mime = MIME_PATTERN.test(part.mimetype) ? part.mimetype : 'application/octet-stream';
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
  if (options.content) {
    const image = sniffImage(await readFile(path));
    const problem = !image ? 'The file is not a PNG, JPEG, GIF or WebP image' : options.content === 'animated-image' && !image.animated ? 'An animated kind needs an animated image (GIF, APNG or WebP)' : null;
    if (problem || !image) {
      await unlink(path).catch(() => undefined);
      throw badRequest(problem ?? 'The file is not an image');
    }
    mime = image.mime;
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

/** Takes back an upload that its purpose then refused (a name taken meanwhile): its record and its file. */
export async function discardUpload(ctx: RealmContext, upload: UploadRow): Promise<void> {
  deleteUpload(ctx.db, upload.id);
  await unlink(join(ctx.uploadsDir, upload.folder, upload.stored_name)).catch(() => undefined);
}
