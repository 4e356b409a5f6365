import { BUILT_IN_CLIENT_VERSION } from './clientVersion';
import { LOCAL_KEYS } from '../storage/keys';
import { readJson, writeItem } from '../storage/webStorage';
import { defineStore } from './defineStore';

export interface VersionData {
  clientVersion: string;
  recommendedVersion: string | null;
  dismissed: boolean;
}

/** The last recommended version seen, kept across starts so the banner shows before the first check answers. */
function storedRecommendedVersion(): string | null {
  const stored = readJson<{ version?: unknown }>('local', LOCAL_KEYS.version);
  return stored && typeof stored.version === 'string' && stored.version !== '' ? stored.version : null;
}

export const initialVersionState = (): VersionData => ({
  clientVersion: BUILT_IN_CLIENT_VERSION,
  recommendedVersion: storedRecommendedVersion(),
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
