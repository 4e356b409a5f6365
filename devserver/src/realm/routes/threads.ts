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
import { visibleChannel } from './channels.js';
import { PAGE_SIZE } from './messages.js';

interface ThreadRow {
  id: number;
  channel_id: number;
  parent_message_id: number | null;
  name: string;
  created_by: number;
  created_at: number;
  archived: number;
  last_message_at: number | null;
}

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
  const author = ctx.db.prepare('SELECT username, avatar, account_type, display_name FROM users WHERE id = ?').get(row.created_by) as
    | { username: string; avatar: string | null; account_type: string; display_name: string | null }
    | undefined;
  const count = ctx.db.prepare('SELECT COUNT(*) AS n FROM messages WHERE thread_id = ?').get(row.id) as { n: number };
  return {
    ...row,
    message_count: count.n,
    author_username: author?.username ?? null,
    author_avatar: author?.avatar ?? null,
    author_account_type: author?.account_type ?? 'local',
    author_display_name: author?.display_name ?? null,
  };
}

/** A thread in a channel the member can see; hidden ones answer like missing ones. */
function visibleThread(ctx: RealmContext, member: Member, id: number): { thread: ThreadRow; channel: ChannelRow } {
  const thread = ctx.db.prepare('SELECT * FROM threads WHERE id = ?').get(id) as ThreadRow | undefined;
  const channel = thread ? findChannel(ctx.db, thread.channel_id) : undefined;
  if (!thread || !channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw notFound('Thread not found');
  return { thread, channel };
}

function assertCanManageThread(ctx: RealmContext, member: Member, thread: ThreadRow, channel: ChannelRow): void {
  if (thread.created_by !== member.user.id && !canInChannel(ctx.db, member, channel, 'MANAGE_POSTS') && !canInChannel(ctx.db, member, channel, 'MANAGE_MESSAGES')) {
    throw forbidden('Missing permission: MANAGE_POSTS');
  }
}

export function registerThreadRoutes(app: FastifyInstance, ctx: RealmContext) {
  const list = (archivedOnly: boolean | null) => async (request: import('fastify').FastifyRequest) => {
    const member = requireMember(ctx, request);
    const query = parseInput(listQuery, request.query, 'query');
    const channel = visibleChannel(ctx, member, query.channelId);
    const archived = archivedOnly ?? (query.archived === '1' ? null : false);
    const rows = ctx.db
      .prepare('SELECT * FROM threads WHERE channel_id = ? AND (? IS NULL OR archived = ?) ORDER BY COALESCE(last_message_at, created_at) DESC')
      .all(channel.id, archived === null ? null : Number(archived), Number(archived)) as ThreadRow[];
    return rows.map((row) => threadView(ctx, row));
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
      const taken = ctx.db.prepare('SELECT id FROM threads WHERE parent_message_id = ?').get(body.messageId) as { id: number } | undefined;
      if (taken) return threadView(ctx, ctx.db.prepare('SELECT * FROM threads WHERE id = ?').get(taken.id) as ThreadRow);
    }
    const now = nowSeconds();
    const result = ctx.db
      .prepare('INSERT INTO threads (channel_id, parent_message_id, name, created_by, created_at, last_message_at) VALUES (?, ?, ?, ?, ?, ?)')
      .run(channel.id, body.messageId ?? null, body.name, member.user.id, now, now);
    const thread = threadView(ctx, ctx.db.prepare('SELECT * FROM threads WHERE id = ?').get(Number(result.lastInsertRowid)) as ThreadRow);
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
    ctx.db.prepare('UPDATE threads SET name = ? WHERE id = ?').run(parseInput(renameBody, request.body).name, id);
    return threadView(ctx, ctx.db.prepare('SELECT * FROM threads WHERE id = ?').get(id) as ThreadRow);
  });

  app.delete('/api/threads/:id', async (request) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const { thread, channel } = visibleThread(ctx, member, id);
    assertCanManageThread(ctx, member, thread, channel);
    ctx.db.prepare('DELETE FROM threads WHERE id = ?').run(id);
    if (channel.type === 'forum') emitToChannelViewers(ctx, channel.id, 'forum:deleted', { id, channel_id: channel.id });
    return { ok: true };
  });

  for (const [path, archived] of [['archive', 1], ['unarchive', 0]] as const) {
    app.post(`/api/threads/:id/${path}`, async (request) => {
      const member = requireMember(ctx, request);
      const { id } = parseInput(idParam, request.params);
      const { thread, channel } = visibleThread(ctx, member, id);
      assertCanManageThread(ctx, member, thread, channel);
      ctx.db.prepare('UPDATE threads SET archived = ? WHERE id = ?').run(archived, id);
      return threadView(ctx, ctx.db.prepare('SELECT * FROM threads WHERE id = ?').get(id) as ThreadRow);
    });
  }

  app.get('/api/threads/:id/messages', async (request, reply) => {
    const member = requireMember(ctx, request);
    const { id } = parseInput(idParam, request.params);
    const query = parseInput(pageQuery, request.query, 'query');
    const { thread, channel } = visibleThread(ctx, member, id);
    requireChannelPermission(ctx.db, member, channel, 'READ_CHAT_HISTORY');
    const rows = pageOfMessages(ctx.db, channel.id, thread.id, query.before ?? null, query.limit + 1);
    const hasMore = rows.length > query.limit;
    reply.header('x-has-more', String(hasMore));
    return hasMore ? rows.slice(1) : rows;
  });
}
