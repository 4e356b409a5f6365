import { defineStore } from './defineStore';

export interface TheaterData {
  activeChannelId: string | null;
  session: Record<string, unknown> | null;
}

export const initialTheaterState = (): TheaterData => ({ activeChannelId: null, session: null });

export const useTheaterStore = defineStore(initialTheaterState, (set) => ({
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId }),
}));
