// Threads started by anyone in a channel the user can see. Forum posts have their own
// events (forum:created, forum:deleted) handled with the channel state.
import { useThreadStore, type Thread } from '../stores/threadStore';
import type { MessageHandlerContext } from './messageHandlers';
import { idKey, isId, isRecord } from './payload';

export const THREAD_EVENTS = { threadCreated: 'thread:created' } as const;

/** A new thread joins the front of its channel's list once; its creator has it there already. */
export function handleThreadCreated(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.id) || !isId(payload.channel_id)) return ctx.log('thread:created ignored: malformed', payload);
  useThreadStore.getState().addThreadOnce(idKey(payload.channel_id), payload as Thread);
}

/** Events of the realm on screen, registered beside the other channel-state handlers. */
export const THREAD_HANDLERS: Record<string, (ctx: MessageHandlerContext, payload: unknown) => void> = {
  [THREAD_EVENTS.threadCreated]: handleThreadCreated,
};
