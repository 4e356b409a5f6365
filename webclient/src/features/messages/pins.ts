import { listPins, pinMessage, unpinMessage } from '../../api/endpoints/channels';
import { errorText } from '../../api/httpClient';
import { useMessageStore } from '../../stores/messageStore';

export type PinResult = { ok: true } | { ok: false; error: string };

/** Loads a channel's pins; they also decide whether a message offers "Pin" or "Unpin". */
export async function fetchPins(channelId: string): Promise<PinResult> {
  try {
    const pins = await listPins(channelId);
    useMessageStore.getState().setPins(channelId, Array.isArray(pins) ? pins : []);
    return { ok: true };
  } catch (thrown) {
    return { ok: false, error: errorText(thrown, '') };
  }
}

export async function setMessagePinned(channelId: string, messageId: string | number, pinned: boolean): Promise<PinResult> {
  try {
    if (pinned) await pinMessage(channelId, { messageId });
    else await unpinMessage(channelId, messageId);
  } catch (thrown) {
    return { ok: false, error: errorText(thrown, '') };
  }
  useMessageStore.getState().setPinned(channelId, messageId, pinned);
  return fetchPins(channelId);
}
