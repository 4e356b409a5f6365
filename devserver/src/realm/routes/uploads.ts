import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { join } from 'node:path';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { notFound } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { requireChannelPermission, requireMember, requirePermission } from '../access.js';
import type { RealmContext } from '../context.js';
import { findUpload, UPLOAD_FOLDERS, uploadPath } from '../store/uploads.js';
import { readFilePart, storeUpload, UPLOAD_LIMIT_BYTES } from '../upload-store.js';
import { visibleChannel } from './channels.js';

export { UPLOAD_LIMIT_BYTES };

/** Types a browser may show inline from our origin; everything else is served as a download. */
const INLINE_TYPES = /^(image\/(png|jpeg|gif|webp|apng|avif)|video\/(mp4|webm|ogg)|audio\/(mpeg|ogg|wav|webm|mp4|aac|flac|x-m4a))$/;

const fileParams = z.object({ folder: z.enum(UPLOAD_FOLDERS), name: z.string().max(100) });

export function registerUploadRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.post('/api/uploads/chat', async (request, reply) => {
    const member = requireMember(ctx, request);
    const part = await readFilePart(ctx, request);
    const channelField = part.fields.channelId as { value?: unknown } | undefined;
    if (channelField?.value !== undefined && channelField.value !== '') {
      const channelId = parseInput(z.coerce.number().int().positive(), channelField.value, 'channelId');
      requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, channelId), 'ATTACH_FILES');
    } else {
      requirePermission(member, 'ATTACH_FILES');
    }
    const upload = await storeUpload(ctx, member, 'chat', part);
    reply.status(201);
    return { url: uploadPath(upload), mime: upload.mime, size: upload.size, thumbnailUrl: null, name: upload.original_name };
  });

  // Served without a token, like a CDN: the random names are the capability.
  app.get('/uploads/:folder/:name', async (request, reply) => {
    const { folder, name } = parseInput(fileParams, request.params);
    const upload = findUpload(ctx.db, folder, name);
    if (!upload) throw notFound('File not found');
    const path = join(ctx.uploadsDir, upload.folder, upload.stored_name);
    // A record whose file is gone (removed by hand, or by an older version) is a missing file, not a failure.
    if (!(await stat(path).then((entry) => entry.isFile(), () => false))) throw notFound('File not found');
    const inline = INLINE_TYPES.test(upload.mime);
    reply
      .header('content-type', inline ? upload.mime : 'application/octet-stream')
      .header('content-length', String(upload.size))
      .header('x-content-type-options', 'nosniff')
      .header('content-security-policy', "default-src 'none'; sandbox")
      .header('cache-control', 'public, max-age=31536000, immutable')
      .header('content-disposition', `${inline ? 'inline' : 'attachment'}; filename*=UTF-8''${encodeURIComponent(upload.original_name)}`);
    return reply.send(createReadStream(path));
  });
}
