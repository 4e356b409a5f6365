import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export interface GroupChatData {
  groupChats: Array<Record<string, unknown>>;
  activeGroupChatId: string | null;
}

export const initialGroupChatState = (): GroupChatData => ({ groupChats: [], activeGroupChatId: null });

export const useGroupChatStore = defineStore(initialGroupChatState, (set) => ({
  /** The user left or was removed: the chat goes, and is closed when it was open. */
  removeGroupChat: (groupChatId: string) =>
    set((state) => ({
      groupChats: state.groupChats.filter((chat) => String(chat.id) !== groupChatId),
      activeGroupChatId: state.activeGroupChatId === groupChatId ? null : state.activeGroupChatId,
    })),
}));

registerSessionReset(() => useGroupChatStore.setState(initialGroupChatState()));
