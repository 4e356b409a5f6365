import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export type DMMessage = Record<string, unknown> & { id: string | number };

export interface DMData {
  conversations: Array<Record<string, unknown>>;
  messagesByConversation: Record<string, DMMessage[]>;
  activeConversationId: string | null;
  /** Ids of own messages the other side's device confirmed. */
  deliveredIds: string[];
}

export const initialDMState = (): DMData => ({ conversations: [], messagesByConversation: {}, activeConversationId: null, deliveredIds: [] });

export const useDMStore = defineStore(initialDMState, (set) => ({
  setActiveConversationId: (activeConversationId: string | null) => set({ activeConversationId }),
  markDelivered: (messageId: string) =>
    set((state) => (state.deliveredIds.includes(messageId) ? {} : { deliveredIds: [...state.deliveredIds, messageId] })),
  removeMessage: (messageId: string) =>
    set((state) => {
      const patch: Record<string, DMMessage[]> = {};
      for (const [conversationId, list] of Object.entries(state.messagesByConversation)) {
        if (list.some((m) => String(m.id) === messageId)) patch[conversationId] = list.filter((m) => String(m.id) !== messageId);
      }
      return Object.keys(patch).length ? { messagesByConversation: { ...state.messagesByConversation, ...patch } } : {};
    }),
}));

registerSessionReset(() => useDMStore.setState(initialDMState()));
