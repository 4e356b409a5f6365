import type { AuthUser } from './authStore';
import { defineStore } from './defineStore';

export interface RealmIdentity {
  realmInstanceId: string;
  realmKeyFingerprint: string;
}

export type RealmTrustState = 'unverified' | 'trusted' | 'changed' | 'error';

export interface RealmTrust {
  state: RealmTrustState;
  approvedIdentity: RealmIdentity | null;
  seenIdentity: RealmIdentity | null;
  approvedAt: number | null;
  lastSeenAt: number | null;
  lastError: string | null;
}

export interface ServerPrefs {
  muted: boolean;
  badgeMode: string;
  mentionScope: string;
}

export interface RealmServerEntry {
  url: string;
  name: string;
  icon: string | null;
  /** The realm's own token for this central user. */
  token: string | null;
  info: Record<string, unknown> | null;
  prefs: ServerPrefs;
  realmTrust: RealmTrust;
}

export type ServerStatus = 'idle' | 'connected' | 'reconnecting' | 'disconnected';

export type LayoutItem = { type: 'server'; url: string } | { type: 'folder'; folderId: string };

export interface ServerFolder {
  id: string;
  name: string;
  color: string;
  serverUrls: string[];
  isOpen: boolean;
}

/** What one realm's channel, message, member and thread stores held when the user left it. */
export type RealmSnapshot = Record<string, unknown>;

export type ListLoadFailure = 'undecryptable' | 'unreachable';

export interface ServerData {
  servers: RealmServerEntry[];
  activeServerUrl: string | null;
  snapshots: Record<string, RealmSnapshot>;
  serverStatus: Record<string, ServerStatus>;
  serverLayout: LayoutItem[];
  serverFolders: ServerFolder[];
  /** False while the stored list could not be decrypted: nothing may overwrite the central copy then. */
  listAvailable: boolean;
  /** Why the list is unavailable: its central copy did not decrypt, or could not be had at all. */
  listLoadFailure: ListLoadFailure | null;
  /** The central account the list (and its realm tokens) belongs to; null for a local account or none yet. */
  listOwner: string | null;
  /** The last upload of the list to the central service failed; another try is scheduled. */
  listSyncFailed: boolean;
  /** Per realm (memory only): what the central account is there (realm user id, rights, owner flag, onboarding). */
  realmAccounts: Record<string, Partial<AuthUser>>;
}

export const initialServerState = (): ServerData => ({
  servers: [],
  activeServerUrl: null,
  snapshots: {},
  serverStatus: {},
  serverLayout: [],
  serverFolders: [],
  listAvailable: true,
  listLoadFailure: null,
  listOwner: null,
  listSyncFailed: false,
  realmAccounts: {},
});

export const DEFAULT_SERVER_PREFS: ServerPrefs = { muted: false, badgeMode: 'all', mentionScope: 'everyone' };

export const unverifiedTrust = (): RealmTrust => ({
  state: 'unverified',
  approvedIdentity: null,
  seenIdentity: null,
  approvedAt: null,
  lastSeenAt: null,
  lastError: null,
});

export const useServerStore = defineStore(initialServerState, (set) => ({
  patch: (partial: Partial<ServerData>) => set(partial),
  setActiveServerUrl: (activeServerUrl: string | null) => set({ activeServerUrl }),
  setServerStatus: (url: string, status: ServerStatus) => set((state) => ({ serverStatus: { ...state.serverStatus, [url]: status } })),
  updateServer: (url: string, change: Partial<RealmServerEntry>) =>
    set((state) => ({ servers: state.servers.map((server) => (server.url === url ? { ...server, ...change } : server)) })),
  updateServerToken: (url: string, token: string) =>
    set((state) => ({ servers: state.servers.map((server) => (server.url === url ? { ...server, token } : server)) })),
}));

export function findServer(url: string | null | undefined): RealmServerEntry | undefined {
  if (!url) return undefined;
  return useServerStore.getState().servers.find((server) => server.url === url);
}
