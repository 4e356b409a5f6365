import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, HttpError } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { requireChannelPermission, requireMember } from '../access.js';
import type { RealmContext } from '../context.js';
import { checkWordFilter, ownAttachments, slowmodeWait } from '../message-rules.js';
import { insertMessage, markPosted, messageJson } from '../store/messages.js';
import { visibleChannel } from './channels.js';

const postBody = z.object({
  channelId: z.coerce.number().int().positive(),
  content: z.string().max(4000).default(''),
  attachments: z.array(z.object({ url: z.string().max(500) }).loose()).max(10).default([]),
});

/**
 * The opening message of a forum post. The client names the post next with POST /api/threads on this
 * message, which announces it to the forum's viewers; until then the message stands alone in the forum.
 */
export function registerForumPostRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.post('/api/messages/forum', async (request, reply) => {
    const member = requireMember(ctx, request);
    const body = parseInput(postBody, request.body);
    const channel = visibleChannel(ctx, member, body.channelId);
    if (channel.type !== 'forum') throw badRequest('Posts can only be made in forum channels');
    requireChannelPermission(ctx.db, member, channel, 'CREATE_POST_IN_FORUMS');
    if (body.attachments.length) requireChannelPermission(ctx.db, member, channel, 'ATTACH_FILES');
    const attachments = ownAttachments(ctx, member, body.attachments);
    const content = body.content.trim();
    if (!content && attachments.length === 0) throw badRequest('A post needs text or an attachment');
    checkWordFilter(ctx, content);
    const now = nowSeconds();
    const wait = slowmodeWait(ctx, member, channel, now);
    if (wait > 0) throw new HttpError(429, `Slow mode is on: wait ${wait}s`, undefined, { retryAfter: wait });
    const id = insertMessage(ctx.db, {
      channelId: channel.id,
      threadId: null,
      userId: member.user.id,
      content,
      attachments,
      replyTo: null,
      nsfwTags: [],
      voiceExpiresAt: null,
      clientNonce: null,
      createdAt: now,
    });
    markPosted(ctx.db, channel.id, member.user.id, now);
    reply.status(201);
    return messageJson(ctx.db, id);
  });
}
