import { defineStore } from './defineStore';

export type CallPhase = 'idle' | 'outgoing' | 'incoming' | 'active';

export interface CallData {
  phase: CallPhase;
  callId: string | null;
  peerIds: string[];
  isGroup: boolean;
}

export const initialCallState = (): CallData => ({ phase: 'idle', callId: null, peerIds: [], isGroup: false });

export const useCallStore = defineStore(initialCallState, (set) => ({
  setPhase: (phase: CallPhase) => set({ phase }),
}));

export const isInActiveCall = (state: CallData): boolean => state.phase === 'active';
