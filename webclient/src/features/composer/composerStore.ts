import { defineStore } from '../../stores/defineStore';
import { registerSessionReset } from '../../stores/resetRegistry';

interface ComposerData {
  /** Unsent text per composer, so switching channels loses nothing. */
  drafts: Record<string, string>;
  /** When the user last sent in each channel (ms), for slow mode. */
  lastSentAt: Record<string, number>;
}

const initialComposerState = (): ComposerData => ({ drafts: {}, lastSentAt: {} });

export const useComposerStore = defineStore(initialComposerState, (set) => ({
  setDraft: (key: string, text: string) => set((state) => ({ drafts: { ...state.drafts, [key]: text } })),
  markSent: (channelId: string, at: number) => set((state) => ({ lastSentAt: { ...state.lastSentAt, [channelId]: at } })),
}));

registerSessionReset(() => useComposerStore.setState(initialComposerState()));
