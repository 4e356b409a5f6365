import { defineStore } from './defineStore';

export interface RealmServerEntry {
  url: string;
  name?: string;
  iconUrl?: string | null;
  [extra: string]: unknown;
}

export type ServerStatus = 'unknown' | 'online' | 'offline' | 'error';

export interface ServerFolder {
  id: string;
  name: string;
  serverUrls: string[];
  color?: string | null;
}

export interface ServerData {
  servers: RealmServerEntry[];
  activeServerUrl: string | null;
  snapshots: Record<string, unknown>;
  serverStatus: Record<string, ServerStatus>;
  serverLayout: string[];
  serverFolders: ServerFolder[];
}

export const initialServerState = (): ServerData => ({
  servers: [],
  activeServerUrl: null,
  snapshots: {},
  serverStatus: {},
  serverLayout: [],
  serverFolders: [],
});

export const useServerStore = defineStore(initialServerState, (set) => ({
  setActiveServerUrl: (activeServerUrl: string | null) => set({ activeServerUrl }),
  setServerStatus: (url: string, status: ServerStatus) =>
    set((state) => ({ serverStatus: { ...state.serverStatus, [url]: status } })),
}));
