import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export type CallPhase = 'idle' | 'outgoing' | 'incoming' | 'active';

export interface CallData {
  phase: CallPhase;
  callId: string | null;
  peerIds: string[];
  isGroup: boolean;
  /** The latest call event of the central socket, as received, for the call screens. */
  lastEvent: { event: string; payload: Record<string, unknown> } | null;
}

export const initialCallState = (): CallData => ({ phase: 'idle', callId: null, peerIds: [], isGroup: false, lastEvent: null });

export const useCallStore = defineStore(initialCallState, (set) => ({
  setPhase: (phase: CallPhase) => set({ phase }),
  /** Records a call event and the phase it implies; events of another call than the current one only record. */
  applyCallEvent: (event: string, payload: Record<string, unknown>, phase: CallPhase | null, isGroup: boolean) =>
    set((state) => {
      const callId = payload.callId == null ? null : String(payload.callId);
      const lastEvent = { event, payload };
      if (phase == null) return { lastEvent };
      // A second call ringing, or news of another call, must not replace the one the user is in.
      if (phase === 'incoming' && state.phase !== 'idle') return { lastEvent };
      if (state.callId != null && callId != null && state.callId !== callId) return { lastEvent };
      if (phase === 'idle') return { ...initialCallState(), lastEvent };
      return { lastEvent, phase, callId: callId ?? state.callId, isGroup };
    }),
}));

export const isInActiveCall = (state: CallData): boolean => state.phase === 'active';

registerSessionReset(() => useCallStore.setState(initialCallState()));
