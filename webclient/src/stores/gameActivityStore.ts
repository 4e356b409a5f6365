import { defineStore } from './defineStore';

export interface GameActivityData {
  enabled: boolean;
  current: Record<string, unknown> | null;
  lastState: Record<string, unknown> | null;
}

export const initialGameActivityState = (): GameActivityData => ({ enabled: false, current: null, lastState: null });

export const useGameActivityStore = defineStore(initialGameActivityState, (set) => ({
  setDetectorState: (lastState: Record<string, unknown> | null) => set({ lastState }),
}));
