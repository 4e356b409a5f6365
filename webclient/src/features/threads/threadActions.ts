import type { ChatMessage } from '../../stores/messageStore';
import { useUIStore } from '../../stores/uiStore';
import { threadNameFromMessage } from './threadModel';

/** Starts a thread on a message: asks for its name, creates it and opens it. */
export function startThreadFromMessage(serverUrl: string, message: ChatMessage): void {
  useUIStore.getState().openModal('CreateThreadDialog', {
    serverUrl,
    channelId: String(message.channel_id),
    messageId: message.id,
    initialName: threadNameFromMessage(message.content),
  });
}
