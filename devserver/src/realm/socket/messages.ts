import type { Socket } from 'socket.io';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { canInChannel, Member } from '../access.js';
import type { RealmContext } from '../context.js';
import { emitToChannelViewers } from '../realtime.js';
import { ChannelRow, findChannel } from '../store/channels.js';
import {
  addReaction,
  deleteMessage,
  distinctReactionCount,
  editMessageContent,
  findMessageByNonce,
  findMessageRow,
  hasReactionEmoji,
  insertMessage,
  markPosted,
  messageJson,
  MessageRow,
  reactionsOf,
  removeReaction,
} from '../store/messages.js';
import { findThread, touchThread } from '../store/threads.js';
import { onEvent, SocketRefusal } from './handler.js';
import { checkWordFilter, ownAttachments, slowmodeWait } from '../message-rules.js';

const id = z.coerce.number().int().positive();
const sendSchema = z.object({
  channelId: id,
  content: z.string().max(4000).default(''),
  attachments: z.array(z.object({ url: z.string().max(500) }).loose()).max(10).default([]),
  threadId: id.nullish(),
  replyToId: id.nullish(),
  forwardFromId: id.nullish(),
  nsfwTags: z.array(z.string().max(32)).max(20).default([]),
  voice_expires_at: z.number().int().positive().nullish(),
  scheduled_at: z.number().int().nullish(),
  client_nonce: z.string().max(64).nullish(),
});
const editSchema = z.object({ messageId: id, content: z.string().min(1).max(4000) });
const deleteSchema = z.object({ messageId: id });
const reactSchema = z.object({ messageId: id, emoji: z.string().min(1).max(64) });

const MAX_SCHEDULE_SECONDS = 30 * 24 * 3600;
/** A send retried with the same client nonce within this time gets the first message back. */
export const NONCE_MEMORY_SECONDS = 10 * 60;
/** Different emoji one message may carry; people may still join the existing ones. */
export const MAX_DISTINCT_REACTIONS = 20;

const refuse = (message: string): never => {
  throw new SocketRefusal(message);
};

function channelOf(ctx: RealmContext, member: Member, channelId: number): ChannelRow {
  const channel = findChannel(ctx.db, channelId);
  if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) refuse('Channel not found');
  return channel!;
}

/** A message the member can see, with its channel; other members' ids answer like missing ones. */
function visibleMessage(ctx: RealmContext, member: Member, messageId: number): { row: MessageRow; channel: ChannelRow } {
  const row = findMessageRow(ctx.db, messageId);
  if (!row || (!row.published && row.user_id !== member.user.id)) refuse('Message not found');
  const channel = findChannel(ctx.db, row!.channel_id);
  if (!channel || !canInChannel(ctx.db, member, channel, 'READ_CHAT_HISTORY')) refuse('Message not found');
  return { row: row!, channel: channel! };
}

/** Changes to a message not yet published go to its author only. */
function announce(ctx: RealmContext, row: MessageRow, event: string, payload: unknown): void {
  if (row.published) emitToChannelViewers(ctx, row.channel_id, event, payload);
  else ctx.io?.to(`user:${row.user_id}`).emit(event, payload);
}

/** The message being forwarded, which the sender must be able to read, and what the copy says of its origin. */
function forwardedMessage(ctx: RealmContext, member: Member, messageId: number) {
  const { row, channel } = visibleMessage(ctx, member, messageId);
  const source = row.published ? messageJson(ctx.db, row.id) : null;
  if (!source) refuse('Forwarded message not found');
  return {
    attachments: source!.attachments,
    forward: { user: source!.display_name ?? source!.username, channel: channel.name, at: source!.created_at },
  };
}

function checkSlowmode(ctx: RealmContext, member: Member, channel: ChannelRow, now: number): void {
  const wait = slowmodeWait(ctx, member, channel, now);
  if (wait > 0) refuse(`Slow mode is on: wait ${wait}s`);
}

export function registerMessageEvents(ctx: RealmContext, socket: Socket): void {
  onEvent(ctx, socket, 'message:send', sendSchema, (payload, member) => {
    const now = nowSeconds();
    const retried = payload.client_nonce ? findMessageByNonce(ctx.db, member.user.id, payload.client_nonce, now - NONCE_MEMORY_SECONDS) : undefined;
    if (retried) {
      // The first send went through but its answer was lost: the sender's clients get it again, nobody else does.
      const message = messageJson(ctx.db, retried.id)!;
      if (retried.published) ctx.io?.to(`user:${member.user.id}`).emit('message:new', message);
      return { ok: true, message };
    }
    const channel = channelOf(ctx, member, payload.channelId);
    const scheduledAt = payload.scheduled_at ?? null;
    if (scheduledAt !== null) {
      if (!canInChannel(ctx.db, member, channel, 'SCHEDULE_MESSAGES')) refuse('Missing permission: SCHEDULE_MESSAGES');
      if (scheduledAt <= now || scheduledAt > now + MAX_SCHEDULE_SECONDS) refuse('Scheduled time must be in the future and within 30 days');
    }
    const threadId = payload.threadId ?? null;
    if (threadId !== null) {
      const thread = findThread(ctx.db, threadId);
      if (!thread || thread.channel_id !== channel.id) refuse('Thread not found');
      if (thread!.archived) refuse('Thread is archived');
      // A thread of a forum channel is a post: answering posts is a right of its own.
      const right = channel.type === 'forum' ? 'SEND_MESSAGES_IN_POSTS' : 'SEND_MESSAGES_IN_THREADS';
      if (!canInChannel(ctx.db, member, channel, right)) refuse(`Missing permission: ${right}`);
    } else if (!canInChannel(ctx.db, member, channel, 'SEND_MESSAGES')) {
      refuse('Missing permission: SEND_MESSAGES');
    }
    if (payload.attachments.length && !canInChannel(ctx.db, member, channel, 'ATTACH_FILES')) refuse('Missing permission: ATTACH_FILES');
    const source = payload.forwardFromId ? forwardedMessage(ctx, member, payload.forwardFromId) : null;
    const attachments = ownAttachments(ctx, member, payload.attachments, source?.attachments);
    const content = payload.content.trim();
    if (!content && attachments.length === 0) refuse('Message is empty');
    checkWordFilter(ctx, content);
    if (payload.replyToId) {
      const replied = findMessageRow(ctx.db, payload.replyToId);
      if (!replied || replied.channel_id !== channel.id || !replied.published) refuse('Replied message not found');
    }
    checkSlowmode(ctx, member, channel, now);
    const messageId = insertMessage(ctx.db, {
      channelId: channel.id,
      threadId,
      userId: member.user.id,
      content,
      attachments,
      replyTo: payload.replyToId ?? null,
      nsfwTags: [...new Set(payload.nsfwTags.map((tag) => tag.trim().toLowerCase()).filter(Boolean))],
      voiceExpiresAt: payload.voice_expires_at ?? null,
      clientNonce: payload.client_nonce ?? null,
      createdAt: now,
      scheduledAt,
      forward: source?.forward ?? null,
    });
    markPosted(ctx.db, channel.id, member.user.id, now);
    const message = messageJson(ctx.db, messageId)!;
    if (scheduledAt !== null) {
      // Only the author learns of it now; everyone gets message:new when it is published.
      ctx.io?.to(`user:${member.user.id}`).emit('message:scheduled', message);
      return { ok: true, message };
    }
    if (threadId !== null) touchThread(ctx.db, threadId, now);
    emitToChannelViewers(ctx, channel.id, 'message:new', message);
    return { ok: true, message };
  });

  onEvent(ctx, socket, 'message:edit', editSchema, (payload, member) => {
    const { row } = visibleMessage(ctx, member, payload.messageId);
    if (row.user_id !== member.user.id) refuse('You can only edit your own messages');
    checkWordFilter(ctx, payload.content);
    editMessageContent(ctx.db, row.id, payload.content);
    const update = { messageId: row.id, channelId: row.channel_id, threadId: row.thread_id, content: payload.content, embeds_enabled: row.embeds_enabled };
    announce(ctx, row, 'message:edited', update);
    return { ok: true };
  });

  onEvent(ctx, socket, 'message:delete', deleteSchema, (payload, member) => {
    const { row, channel } = visibleMessage(ctx, member, payload.messageId);
    if (row.user_id !== member.user.id && !canInChannel(ctx.db, member, channel, 'MANAGE_MESSAGES')) {
      refuse('Missing permission: MANAGE_MESSAGES');
    }
    deleteMessage(ctx.db, row.id);
    announce(ctx, row, 'message:deleted', { messageId: row.id, channelId: row.channel_id, threadId: row.thread_id });
    return { ok: true };
  });

  onEvent(ctx, socket, 'message:react', reactSchema, (payload, member) => {
    const { row, channel } = visibleMessage(ctx, member, payload.messageId);
    if (!row.published) refuse('Message is not published yet');
    if (!removeReaction(ctx.db, row.id, member.user.id, payload.emoji)) {
      if (!canInChannel(ctx.db, member, channel, 'ADD_REACTIONS')) refuse('Missing permission: ADD_REACTIONS');
      if (!hasReactionEmoji(ctx.db, row.id, payload.emoji) && distinctReactionCount(ctx.db, row.id) >= MAX_DISTINCT_REACTIONS) {
        refuse(`A message can carry at most ${MAX_DISTINCT_REACTIONS} different reactions`);
      }
      addReaction(ctx.db, row.id, member.user.id, payload.emoji, nowSeconds());
    }
    const update = { messageId: row.id, channelId: row.channel_id, threadId: row.thread_id, reactions: reactionsOf(ctx.db, row.id) };
    emitToChannelViewers(ctx, row.channel_id, 'message:reaction:update', update);
    return { ok: true };
  });
}
