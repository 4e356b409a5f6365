import type { Socket } from 'socket.io';
import { z } from 'zod';
import type { RealmContext } from '../context.js';
import { onEvent } from '../socket/handler.js';
import { voiceOf } from './index.js';

const id = z.coerce.number().int().positive();
const channelRef = z.object({ channelId: id });
const joinSchema = z.object({ channelId: id, muted: z.boolean().default(false), deafened: z.boolean().default(false) });
const stateSchema = z.object({ channelId: id, muted: z.boolean().optional(), deafened: z.boolean().optional() });
const liveSchema = z.object({ channelId: id, live: z.boolean() });
const modStateSchema = z
  .object({ channelId: id, userId: id, muted: z.boolean().optional(), deafened: z.boolean().optional() })
  .refine((input) => input.muted !== undefined || input.deafened !== undefined, { message: 'muted or deafened is required' });
const moveSchema = z.object({ fromChannelId: id, toChannelId: id, userId: id });
const disconnectSchema = z.object({ channelId: id, userId: id });
const anything = z.unknown();

/** The voice events of one socket; the actor is always the socket's own member, never an id from the payload. */
export function registerVoiceEvents(ctx: RealmContext, socket: Socket): void {
  const voice = voiceOf(ctx);
  onEvent(ctx, socket, 'voice:join', joinSchema, (input, member) => voice.join(member, socket, input));
  onEvent(ctx, socket, 'voice:leave', channelRef, (input, member) => voice.leave(member, socket, input.channelId));
  onEvent(ctx, socket, 'voice:state', stateSchema, (input, member) => voice.setState(member, socket, input));
  onEvent(ctx, socket, 'voice:live-state', liveSchema, (input, member) => voice.setLive(member, socket, input));
  onEvent(ctx, socket, 'voice:rooms:get', anything, (_input, member) => voice.roomsFor(member));
  onEvent(ctx, socket, 'voice:ping', anything, (_input, member) => voice.ping(member));
  onEvent(ctx, socket, 'voice:mod:state', modStateSchema, (input, member) => voice.modState(member, input));
  onEvent(ctx, socket, 'voice:mod:move', moveSchema, (input, member) => voice.move(member, input));
  onEvent(ctx, socket, 'voice:mod:disconnect', disconnectSchema, (input, member) => voice.disconnect(member, input));
  socket.on('disconnect', () => voice.socketClosed(socket));
}
