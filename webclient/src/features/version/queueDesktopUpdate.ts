import { callBridge } from '../../bridge/desktopBridge';

export interface QueueMessages {
  ok: string;
  failed: string;
}

/** Asks the shell to install the next update; returns the sentence to show. */
export async function queueDesktopUpdate(messages: QueueMessages): Promise<{ ok: boolean; message: string }> {
  const outcome = await callBridge('queueNextUpdateInstall');
  if (outcome.status === 'ok' && outcome.value?.ok) return { ok: true, message: messages.ok };
  const message = outcome.status === 'ok' && typeof outcome.value?.message === 'string' && outcome.value.message !== ''
    ? outcome.value.message
    : messages.failed;
  return { ok: false, message };
}
