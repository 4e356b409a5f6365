import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export type Member = Record<string, unknown>;

export interface MemberData {
  onlineUsers: Member[];
  members: Member[];
  /** User names typing, per channel. */
  typingUsers: Record<string, string[]>;
}

export const initialMemberState = (): MemberData => ({ onlineUsers: [], members: [], typingUsers: {} });

export const useMemberStore = defineStore(initialMemberState, (set) => ({
  setOnlineUsers: (onlineUsers: Member[]) => set({ onlineUsers }),
  setMembers: (members: Member[]) => set({ members }),
  setTyping: (channelId: string, username: string, typing: boolean) =>
    set((state) => {
      const current = state.typingUsers[channelId] ?? [];
      const without = current.filter((name) => name !== username);
      const next = typing ? [...without, username] : without;
      if (next.length === current.length && next.every((name, i) => name === current[i])) return {};
      return { typingUsers: { ...state.typingUsers, [channelId]: next } };
    }),
}));

registerSessionReset(() => useMemberStore.setState(initialMemberState()));
