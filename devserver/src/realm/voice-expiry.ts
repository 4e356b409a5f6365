import { unlink } from 'node:fs/promises';
import { join } from 'node:path';
import type { RealmContext } from './context.js';
import { emitToChannelViewers } from './realtime.js';
import { deleteExpiredVoiceMessages } from './store/messages.js';
import { forgetUnusedChatUploads } from './store/uploads.js';

const storedNameOf = (url: string) => /\/uploads\/chat\/([^/?#]+)$/.exec(url)?.[1] ?? null;

/**
 * Deletes voice messages whose expiry has passed, tells everyone who could see them, and removes
 * their recordings: an expired voice message must not stay reachable at its old address.
 */
export async function sweepExpiredVoiceMessages(ctx: RealmContext, nowMs = Date.now()): Promise<number> {
  const removed = deleteExpiredVoiceMessages(ctx.db, nowMs);
  for (const message of removed) {
    const payload = { messageId: message.id, channelId: message.channel_id, threadId: message.thread_id };
    // A scheduled voice message that expired before it was published was only ever the author's.
    if (message.published) emitToChannelViewers(ctx, message.channel_id, 'message:deleted', payload);
    else ctx.io?.to(`user:${message.user_id}`).emit('message:deleted', payload);
  }
  const names = removed.flatMap((message) => message.attachments.map((attachment) => storedNameOf(attachment.url))).filter((name): name is string => name !== null);
  for (const name of forgetUnusedChatUploads(ctx.db, [...new Set(names)])) {
    await unlink(join(ctx.uploadsDir, 'chat', name)).catch(() => undefined);
  }
  return removed.length;
}

export function startVoiceExpirySweep(ctx: RealmContext, intervalMs = 1000): () => void {
  let running = false;
  const timer = setInterval(() => {
    if (running) return;
    running = true;
    sweepExpiredVoiceMessages(ctx)
      .catch((error: Error) => ctx.logger.error(`removing expired voice messages failed: ${error.message}`))
      .finally(() => (running = false));
  }, intervalMs);
  timer.unref();
  return () => clearInterval(timer);
}
