import { defineStore } from './defineStore';

export interface DMData {
  conversations: Array<Record<string, unknown>>;
  messagesByConversation: Record<string, Array<Record<string, unknown>>>;
  activeConversationId: string | null;
}

export const initialDMState = (): DMData => ({ conversations: [], messagesByConversation: {}, activeConversationId: null });

export const useDMStore = defineStore(initialDMState, (set) => ({
  setActiveConversationId: (activeConversationId: string | null) => set({ activeConversationId }),
}));
