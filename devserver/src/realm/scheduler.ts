import { nowSeconds } from '../shared/clock.js';
import type { RealmContext } from './context.js';
import { emitToChannelViewers } from './realtime.js';
import { messageJson, publishDueMessages } from './store/messages.js';
import { touchThread } from './store/threads.js';

/** Publishes scheduled messages when their time comes, including ones that fell due while the server was down. */
export function startScheduledPublisher(ctx: RealmContext, intervalMs = 1000): () => void {
  const tick = () => {
    try {
      for (const id of publishDueMessages(ctx.db, nowSeconds())) {
        const message = messageJson(ctx.db, id);
        if (!message) continue;
        if (message.thread_id !== null) touchThread(ctx.db, message.thread_id, message.created_at);
        emitToChannelViewers(ctx, message.channel_id, 'message:new', message);
      }
    } catch (error) {
      ctx.logger.error(`publishing scheduled messages failed: ${(error as Error).message}`);
    }
  };
  const timer = setInterval(tick, intervalMs);
  timer.unref();
  return () => clearInterval(timer);
}
