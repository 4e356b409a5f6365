import type { Server as HttpServer } from 'node:http';
import { Server as SocketServer, Socket } from 'socket.io';
import { z } from 'zod';
import { isAllowedOrigin } from '../../shared/cors.js';
import { HttpError } from '../../shared/http-error.js';
import { canInChannel, memberForToken } from '../access.js';
import type { RealmContext } from '../context.js';
import { emitToChannelViewers, notifyPresence } from '../realtime.js';
import { findChannel } from '../store/channels.js';
import { findThread } from '../store/threads.js';
import { onEvent, SocketRefusal } from './handler.js';
import { registerMessageEvents } from './messages.js';
import { registerBotEvents } from './bots.js';
import { createSocketRateLimits, limitSocketEvents } from './rate-limits.js';
import { issueMediaToken, mediaCapability } from '../routes/media.js';
import { registerVoiceEvents } from '../voice/events.js';

const id = z.coerce.number().int().positive();
const channelRef = z.object({ channelId: id });
const anything = z.unknown();

function registerRoomEvents(ctx: RealmContext, socket: Socket): void {
  onEvent(ctx, socket, 'channel:join', id, (channelId, member) => {
    const channel = findChannel(ctx.db, channelId);
    if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw new SocketRefusal('Channel not found');
    for (const room of socket.rooms) if (room.startsWith('channel:')) socket.leave(room);
    socket.join(`channel:${channelId}`);
    return { ok: true };
  });

  onEvent(ctx, socket, 'thread:join', id, (threadId, member) => {
    const thread = findThread(ctx.db, threadId);
    const channel = thread ? findChannel(ctx.db, thread.channel_id) : undefined;
    if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw new SocketRefusal('Thread not found');
    for (const room of socket.rooms) if (room.startsWith('thread:')) socket.leave(room);
    socket.join(`thread:${threadId}`);
    return { ok: true };
  });

  for (const typing of [true, false]) {
    onEvent(ctx, socket, typing ? 'typing:start' : 'typing:stop', channelRef, (payload, member) => {
      const channel = findChannel(ctx.db, payload.channelId);
      if (!channel || !canInChannel(ctx.db, member, channel, 'SEND_MESSAGES')) throw new SocketRefusal('Channel not found');
      const update = { channelId: channel.id, userId: member.user.id, username: member.user.username, typing };
      // The typist's own other windows need no indicator of themself.
      emitToChannelViewers(ctx, channel.id, 'typing:update', update, member.user.id);
      return { ok: true };
    });
  }

  // Theater rooms are not kept by this server: they are always empty.
  onEvent(ctx, socket, 'theater:rooms:get', anything, () => ({ rooms: [] }));
  onEvent(ctx, socket, 'media:v1:capabilities', anything, () => ({ ok: true, capability: mediaCapability() }));
  onEvent(ctx, socket, 'media:v1:token', anything, (payload, member) => issueMediaToken(ctx, member, payload));
  onEvent(ctx, socket, 'client:foreground', anything, () => {
    socket.data.foreground = true;
  });
  onEvent(ctx, socket, 'client:background', anything, () => {
    socket.data.foreground = false;
  });
}

export function attachRealmSockets(ctx: RealmContext, server: HttpServer, allowedOrigins: () => string[]): SocketServer {
  const io = new SocketServer(server, {
    path: '/socket.io',
    cors: { origin: (origin, callback) => callback(null, isAllowedOrigin(origin, allowedOrigins())), credentials: true },
    maxHttpBufferSize: 256 * 1024,
  });

  io.use((socket, next) => {
    const token = typeof socket.handshake.auth?.token === 'string' ? socket.handshake.auth.token : null;
    const member = memberForToken(ctx, token);
    if (member instanceof HttpError) {
      const reason = member.message === 'no token' ? 'No token' : member.message === 'Banned from server' ? 'Banned from server' : member.message === 'account not found' ? 'Removed from server' : 'Invalid token';
      return next(new Error(reason));
    }
    socket.data.userId = member.user.id;
    socket.data.clientType = typeof socket.handshake.auth?.clientType === 'string' ? socket.handshake.auth.clientType.slice(0, 20) : 'web';
    next();
  });

  const limits = createSocketRateLimits();
  io.on('connection', (socket) => {
    limitSocketEvents(socket, limits);
    socket.join(`user:${socket.data.userId}`);
    registerRoomEvents(ctx, socket);
    registerMessageEvents(ctx, socket);
    registerBotEvents(ctx, socket);
    registerVoiceEvents(ctx, socket);
    notifyPresence(ctx);
    socket.on('disconnect', () => notifyPresence(ctx));
  });
  return io;
}
