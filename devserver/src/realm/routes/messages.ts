import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { parseInput } from '../../shared/validate.js';
import { requireChannelPermission, requireMember } from '../access.js';
import type { RealmContext } from '../context.js';
import { pageOfMessages, searchMessages } from '../store/messages.js';
import { visibleChannel } from './channels.js';

export const PAGE_SIZE = 50;

const channelParams = z.object({ channelId: z.coerce.number().int().positive() });
const pageQuery = z.object({
  limit: z.coerce.number().int().min(1).max(100).default(PAGE_SIZE),
  before: z.coerce.number().int().positive().optional(),
});
const nameList = z
  .string()
  .max(500)
  .optional()
  .transform((text) => (text ? text.split(',').map((part) => part.trim().replace(/^@/, '')).filter(Boolean).slice(0, 10) : []));
const searchQuery = z.object({
  q: z.string().max(200).optional(),
  limit: z.coerce.number().int().min(1).max(100).default(25),
  before: z.coerce.number().int().positive().optional(),
  from: nameList,
  has: nameList,
  mentions: nameList,
  date_after: z.coerce.number().int().min(0).optional(),
  date_before: z.coerce.number().int().min(0).optional(),
});

export function registerMessageRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/messages/:channelId', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { channelId } = parseInput(channelParams, request.params);
    const query = parseInput(pageQuery, request.query, 'query');
    const channel = visibleChannel(ctx, member, channelId);
    requireChannelPermission(ctx.db, member, channel, 'READ_CHAT_HISTORY');
    // One extra row tells whether older history exists without a second query.
    const rows = pageOfMessages(ctx.db, channel.id, null, query.before ?? null, query.limit + 1, Date.now());
    const hasMore = rows.length > query.limit;
    reply.header('x-has-more', String(hasMore));
    return hasMore ? rows.slice(1) : rows;
  });

  app.get('/api/messages/:channelId/search', async (request) => {
    const member = requireMember(ctx, request);
    const { channelId } = parseInput(channelParams, request.params);
    const query = parseInput(searchQuery, request.query, 'query');
    const channel = visibleChannel(ctx, member, channelId);
    requireChannelPermission(ctx.db, member, channel, 'READ_CHAT_HISTORY');
    const found = searchMessages(ctx.db, {
      channelId: channel.id,
      text: query.q?.trim() || null,
      before: query.before ?? null,
      from: query.from,
      has: query.has.map((type) => type.toLowerCase()),
      mentions: query.mentions,
      dateAfter: query.date_after ?? null,
      dateBefore: query.date_before ?? null,
      limit: query.limit,
      nowMs: Date.now(),
    });
    return { ...found, results: found.results.map((message) => ({ ...message, role_color: null })) };
  });
}
