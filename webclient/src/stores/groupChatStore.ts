import { defineStore } from './defineStore';

export interface GroupChatData {
  groupChats: Array<Record<string, unknown>>;
  activeGroupChatId: string | null;
}

export const initialGroupChatState = (): GroupChatData => ({ groupChats: [], activeGroupChatId: null });

export const useGroupChatStore = defineStore(initialGroupChatState, () => ({}));
