import { defineStore } from './defineStore';

export interface VoiceData {
  activeChannelId: string | null;
  pendingChannelId: string | null;
  participants: Array<Record<string, unknown>>;
  screenSharing: boolean;
}

export const initialVoiceState = (): VoiceData => ({
  activeChannelId: null,
  pendingChannelId: null,
  participants: [],
  screenSharing: false,
});

export const useVoiceStore = defineStore(initialVoiceState, (set) => ({
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId, pendingChannelId: null }),
  setPendingChannelId: (pendingChannelId: string | null) => set({ pendingChannelId }),
  setScreenSharing: (screenSharing: boolean) => set({ screenSharing }),
}));

export const isInVoice = (state: VoiceData): boolean => state.activeChannelId != null || state.pendingChannelId != null;
