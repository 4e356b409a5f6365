import { defineStore } from './defineStore';

export interface MemberData {
  onlineUsers: string[];
  members: Array<Record<string, unknown>>;
  typingUsers: Record<string, string[]>;
}

export const initialMemberState = (): MemberData => ({ onlineUsers: [], members: [], typingUsers: {} });

export const useMemberStore = defineStore(initialMemberState, (set) => ({
  setOnlineUsers: (onlineUsers: string[]) => set({ onlineUsers }),
}));
