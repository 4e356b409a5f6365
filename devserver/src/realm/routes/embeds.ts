import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { parseInput } from '../../shared/validate.js';
import { requireMember } from '../access.js';
import type { RealmContext } from '../context.js';
import { findUploadByUrl } from '../store/uploads.js';

const embedQuery = z.object({ url: z.url({ protocol: /^https?$/ }).max(2000) });

const IMAGE_EXTENSIONS = /\.(png|jpe?g|gif|webp|apng)$/i;
const VIDEO_EXTENSIONS = /\.(mp4|webm)$/i;
const AUDIO_EXTENSIONS = /\.(mp3|wav|ogg|m4a|aac|flac)$/i;

/** An address may carry a broken percent-escape (a lone "%"); such a part is shown as it was written. */
function decodedOrAsIs(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/**
 * Link previews from what the realm knows itself: its own uploads and what the address alone says.
 * The devserver never fetches the page, so no request ever leaves this machine.
 */
export function localEmbed(ctx: RealmContext, address: string) {
  const url = new URL(address);
  const upload = findUploadByUrl(ctx.db, url.pathname);
  const siteName = url.hostname.replace(/^www\./, '');
  if (upload) {
    const kind = upload.mime.split('/')[0];
    return {
      type: 'media',
      url: `/uploads/chat/${upload.stored_name}`,
      siteName,
      title: upload.original_name,
      image: kind === 'image' ? `/uploads/chat/${upload.stored_name}` : null,
      video: kind === 'video' ? `/uploads/chat/${upload.stored_name}` : null,
      audio: kind === 'audio' ? `/uploads/chat/${upload.stored_name}` : null,
    };
  }
  const path = url.pathname;
  if (IMAGE_EXTENSIONS.test(path)) return { type: 'media', url: address, siteName, title: null, image: address };
  if (VIDEO_EXTENSIONS.test(path)) return { type: 'media', url: address, siteName, title: null, video: address };
  if (AUDIO_EXTENSIONS.test(path)) return { type: 'media', url: address, siteName, title: null, audio: address };
  const lastPart = decodedOrAsIs(path.split('/').filter(Boolean).pop() ?? '');
  return { type: 'link', url: address, siteName, title: lastPart || siteName, description: null, image: null };
}

export function registerEmbedRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/embeds', async (request) => {
    requireMember(ctx, request);
    const { url } = parseInput(embedQuery, request.query, 'query');
    return { embed: localEmbed(ctx, url) };
  });
}
