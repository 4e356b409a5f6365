import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export interface MediaSessionData {
  roomName: string | null;
  connectionState: 'disconnected' | 'connecting' | 'connected' | 'reconnecting';
  publishedTracks: string[];
}

export const initialMediaSessionState = (): MediaSessionData => ({
  roomName: null,
  connectionState: 'disconnected',
  publishedTracks: [],
});

export const useMediaSessionStore = defineStore(initialMediaSessionState, () => ({}));

registerSessionReset(() => useMediaSessionStore.setState(initialMediaSessionState()));
