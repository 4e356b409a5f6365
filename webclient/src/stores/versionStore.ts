import { BUILT_IN_CLIENT_VERSION } from './clientVersion';
import { LOCAL_KEYS } from '../storage/keys';
import { writeItem } from '../storage/webStorage';
import { defineStore } from './defineStore';

export interface VersionData {
  clientVersion: string;
  recommendedVersion: string | null;
  dismissed: boolean;
}

export const initialVersionState = (): VersionData => ({
  clientVersion: BUILT_IN_CLIENT_VERSION,
  recommendedVersion: null,
  dismissed: false,
});

export const useVersionStore = defineStore(initialVersionState, (set) => ({
  setClientVersion: (clientVersion: string) => set({ clientVersion }),
  setRecommendedVersion: (recommendedVersion: string) => {
    set({ recommendedVersion });
    writeItem('local', LOCAL_KEYS.version, JSON.stringify({ version: recommendedVersion, seenAt: Date.now() }));
  },
  dismiss: () => set({ dismissed: true }),
}));
