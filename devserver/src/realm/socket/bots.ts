import type { Socket } from 'socket.io';
import { z } from 'zod';
import { invokeCommand, replyToBot } from '../bots/interactions.js';
import type { RealmContext } from '../context.js';
import { onEvent } from './handler.js';

const id = z.coerce.number().int().positive();
const invokeSchema = z.object({
  botId: id,
  command: z.string().min(1).max(64),
  channelId: id,
  threadId: id.nullish(),
  options: z.record(z.string(), z.unknown()).optional(),
});
const replySchema = z.object({ botId: id, content: z.string().trim().min(1).max(2000) });

export function registerBotEvents(ctx: RealmContext, socket: Socket): void {
  onEvent(ctx, socket, 'interaction:invoke', invokeSchema, (payload, member) => invokeCommand(ctx, member, payload));
  onEvent(ctx, socket, 'bot:dm:reply', replySchema, (payload, member) => replyToBot(ctx, member, payload.botId, payload.content));
}
