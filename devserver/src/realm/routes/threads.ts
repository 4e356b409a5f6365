import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { forbidden, notFound } from '../../shared/http-error.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { canInChannel, Member, requireChannelPermission, requireMember } from '../access.js';
import type { RealmContext } from '../context.js';
import { emitToChannelViewers } from '../realtime.js';
import { ChannelRow, findChannel } from '../store/channels.js';
import { findMessageRow, pageOfMessages } from '../store/messages.js';
import {
  deleteThread,
  findThread,
  findThreadOfMessage,
  insertThread,
  listThreads,
  othersWroteInThread,
  renameThread,
  setThreadArchived,
  threadAuthor,
  threadMessageCount,
  ThreadRow,
} from '../store/threads.js';
import { ownCoverImage } from '../message-rules.js';
import { visibleChannel } from './channels.js';
import { PAGE_SIZE } from './messages.js';

const listQuery = z.object({ channelId: z.coerce.number().int().positive(), archived: z.enum(['0', '1']).optional() });
const createBody = z.object({
  channelId: z.coerce.number().int().positive(),
  messageId: z.coerce.number().int().positive().nullish(),
  name: z.string().trim().min(1).max(100),
  coverImage: z.string().max(500).nullish(),
});
const renameBody = z.object({ name: z.string().trim().min(1).max(100) });
const pageQuery = z.object({
  limit: z.coerce.number().int().min(1).max(100).default(PAGE_SIZE),
  before: z.coerce.number().int().positive().optional(),
});

function threadView(ctx: RealmContext, row: ThreadRow) {
  const author = threadAuthor(ctx.db, row.created_by);
  return {
    ...row,
    message_count: threadMessageCount(ctx.db, row.id),
    author_username: author?.username ?? null,
    author_avatar: author?.avatar ?? null,
    author_account_type: author?.account_type ?? 'local',
    author_display_name: author?.display_name ?? null,
  };
}

/** A thread in a channel the member can see; hidden ones answer like missing ones. */
function visibleThread(ctx: RealmContext, member: Member, id: number): { thread: ThreadRow; channel: ChannelRow } {
  const thread = findThread(ctx.db, id);
  const channel = thread ? findChannel(ctx.db, thread.channel_id) : undefined;
  if (!thread || !channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw notFound('Thread not found');
  return { thread, channel };
}

const canModerateThreads = (ctx: RealmContext, member: Member, channel: ChannelRow) =>
  canInChannel(ctx.db, member, channel, 'MANAGE_POSTS') || canInChannel(ctx.db, member, channel, 'MANAGE_MESSAGES');

function assertCanManageThread(ctx: RealmContext, member: Member, thread: ThreadRow, channel: ChannelRow): void {
  if (thread.created_by !== member.user.id && !canModerateThreads(ctx, member, channel)) {
    throw forbidden('Missing permission: MANAGE_POSTS');
  }
}

export function registerThreadRoutes(app: FastifyInstance, ctx: RealmContext) {
  const list = (archivedOnly: boolean | null) => async (request: import('fastify').FastifyRequest) => {
    const member = requireMember(ctx, request);
    const query = parseInput(listQuery, request.query, 'query');
    const channel = visibleChannel(ctx, member, query.channelId);
    const archived = archivedOnly ?? (query.archived === '1' ? null : false);
    return listThreads(ctx.db, channel.id, archived).map((row) => threadView(ctx, row));
  };
  app.get('/api/threads', list(null));
  app.get('/api/threads/forum', list(null));

  app.post('/api/threads', async (request, reply) => {
    const member = requireMember(ctx, request);
    const body = parseInput(createBody, request.body);
    const channel = visibleChannel(ctx, member, body.channelId);
    requireChannelPermission(ctx.db, member, channel, channel.type === 'forum' ? 'CREATE_POST_IN_FORUMS' : 'CREATE_PUBLIC_THREADS');
    if (body.messageId) {
      const parent = findMessageRow(ctx.db, body.messageId);
      if (!parent || parent.channel_id !== channel.id || parent.thread_id !== null || !parent.published) throw notFound('Message not found');
      // A forum post carries its opener's name: nobody may make a post of someone else's opening message.
      if (channel.type === 'forum' && parent.user_id !== member.user.id) throw forbidden('Only the author of a message can make it a post');
      const taken = findThreadOfMessage(ctx.db, body.messageId);
      if (taken) return threadView(ctx, taken);
    }
    const created = insertThread(ctx.db, {
      channelId: channel.id,
      parentMessageId: body.messageId ?? null,
      name: body.name,
      createdBy: member.user.id,
      createdAt: nowSeconds(),
      coverImage: channel.type === 'forum' ? ownCoverImage(ctx, member, body.coverImage) : null,
    });
    const thread = threadView(ctx, created);
    if (channel.type === 'forum') emitToChannelViewers(ctx, channel.id, 'forum:created', thread);
    else emitToChannelViewers(ctx, channel.id, 'thread:created', thread);
    reply.status(201);
    return thread;
  });

  app.patch('/api/threads/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const { thread, channel } = visibleThread(ctx, member, id);
    assertCanManageThread(ctx, member, thread, channel);
    renameThread(ctx.db, id, parseInput(renameBody, request.body).name);
    return threadView(ctx, findThread(ctx.db, id)!);
  });

  app.delete('/api/threads/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const { thread, channel } = visibleThread(ctx, member, id);
    assertCanManageThread(ctx, member, thread, channel);
    // Deleting a thread deletes every reply in it: others' words go only by a moderator's hand.
    if (!canModerateThreads(ctx, member, channel) && othersWroteInThread(ctx.db, id, member.user.id)) {
      throw forbidden('Others have replied in this thread: only a moderator can delete it');
    }
    for (const messageId of deleteThread(ctx.db, id)) {
      emitToChannelViewers(ctx, channel.id, 'message:deleted', { messageId, channelId: channel.id, threadId: id });
    }
    if (channel.type === 'forum') emitToChannelViewers(ctx, channel.id, 'forum:deleted', { id, channel_id: channel.id });
    return { ok: true };
  });

  for (const [path, archived] of [['archive', true], ['unarchive', false]] as const) {
    app.post(`/api/threads/:id/${path}`, async (request) => {
      const member = requireMember(ctx, request);
      const { id } = parseInput(idParam, request.params);
      const { thread, channel } = visibleThread(ctx, member, id);
      assertCanManageThread(ctx, member, thread, channel);
      setThreadArchived(ctx.db, id, archived);
      return threadView(ctx, findThread(ctx.db, id)!);
    });
  }

  app.get('/api/threads/:id/messages', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const query = parseInput(pageQuery, request.query, 'query');
    const { thread, channel } = visibleThread(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'READ_CHAT_HISTORY');
    const rows = pageOfMessages(ctx.db, channel.id, thread.id, query.before ?? null, query.limit + 1, Date.now());
    const hasMore = rows.length > query.limit;
    reply.header('x-has-more', String(hasMore));
    return hasMore ? rows.slice(1) : rows;
  });
}
