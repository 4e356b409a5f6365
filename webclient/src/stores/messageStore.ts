import { defineStore } from './defineStore';

export interface ChatMessage {
  id: string;
  channelId: string;
  content: string;
  createdAt: string;
  [extra: string]: unknown;
}

export interface MessageData {
  messagesByChannel: Record<string, ChatMessage[]>;
  messagesByThread: Record<string, ChatMessage[]>;
}

export const initialMessageState = (): MessageData => ({ messagesByChannel: {}, messagesByThread: {} });

export const useMessageStore = defineStore(initialMessageState, (set) => ({
  setChannelMessages: (channelId: string, messages: ChatMessage[]) =>
    set((state) => ({ messagesByChannel: { ...state.messagesByChannel, [channelId]: messages } })),
}));
