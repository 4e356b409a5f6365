import { defineStore } from '../../stores/defineStore';
import type { ChatMessage } from '../../stores/messageStore';
import { registerSessionReset } from '../../stores/resetRegistry';

/** One composer's key: a thread's when it answers in a thread, else its channel's. */
export const composerKey = (channelId: string, threadId?: string | null) => (threadId ? `thread:${threadId}` : `channel:${channelId}`);

const initialReplyTargets = (): { targets: Record<string, ChatMessage | null> } => ({ targets: {} });

/** The message each composer is answering, set by a message's "Reply" action. */
export const useReplyTarget = defineStore(initialReplyTargets, (set) => ({
  setReplyTarget: (key: string, message: ChatMessage | null) => set((state) => ({ targets: { ...state.targets, [key]: message } })),
}));

registerSessionReset(() => useReplyTarget.setState(initialReplyTargets()));
