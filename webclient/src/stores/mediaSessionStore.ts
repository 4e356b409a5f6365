import { defineStore } from './defineStore';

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
