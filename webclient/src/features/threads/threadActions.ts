import type { ChatMessage } from '../../stores/messageStore';

/** Starts a thread on a message: asks for its name, creates it and opens it. */
export function startThreadFromMessage(_serverUrl: string, _message: ChatMessage): void {}
