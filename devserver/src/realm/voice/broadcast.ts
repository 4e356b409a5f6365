import type { Socket } from 'socket.io';
import { canInChannel, type Member } from '../access.js';
import type { RealmContext } from '../context.js';
import { findChannel } from '../store/channels.js';
import { currentMember } from './rights.js';
import type { VoiceRoom, VoiceSession } from './state.js';

export function socketOf(ctx: RealmContext, socketId: string): Socket | undefined {
  return ctx.io?.sockets.sockets.get(socketId);
}

/** To the socket that holds the session; nothing while it is away in its grace period. */
export function emitToSession(ctx: RealmContext, session: VoiceSession, event: string, payload: unknown): void {
  socketOf(ctx, session.socketId)?.emit(event, payload);
}

export function emitToRoom(ctx: RealmContext, room: VoiceRoom | undefined, event: string, payload: unknown, exceptUserId?: number): void {
  if (!room) return;
  for (const session of room.members.values()) if (session.userId !== exceptUserId) emitToSession(ctx, session, event, payload);
}

/**
 * To every connected member who may see the channel: who sits in a voice channel is as private as
 * the channel itself.
 */
export function emitToChannelViewers(ctx: RealmContext, channelId: number, event: string, payload: unknown): void {
  const channel = findChannel(ctx.db, channelId);
  if (!channel || !ctx.io) return;
  const members = new Map<number, Member | null>();
  for (const socket of ctx.io.sockets.sockets.values()) {
    const userId = socket.data.userId as number;
    if (!members.has(userId)) members.set(userId, currentMember(ctx, userId));
    const member = members.get(userId);
    if (member && canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) socket.emit(event, payload);
  }
}
