import { defineStore } from './defineStore';

export interface AuthUser {
  id: string;
  username: string;
  displayName?: string | null;
  avatarUrl?: string | null;
  [extra: string]: unknown;
}

export interface AuthData {
  serverUrl: string | null;
  serverInfo: Record<string, unknown> | null;
  token: string | null;
  syncKey: string | null;
  user: AuthUser | null;
  isAuthenticated: boolean;
  centralRegPending: boolean;
  error: string | null;
  loading: boolean;
}

export const initialAuthState = (): AuthData => ({
  serverUrl: null,
  serverInfo: null,
  token: null,
  syncKey: null,
  user: null,
  isAuthenticated: false,
  centralRegPending: false,
  error: null,
  loading: false,
});

export const useAuthStore = defineStore(initialAuthState, (set) => ({
  setServerUrl: (serverUrl: string | null) => set({ serverUrl }),
  setServerInfo: (serverInfo: Record<string, unknown> | null) => set({ serverInfo }),
  setError: (error: string | null) => set({ error }),
  setLoading: (loading: boolean) => set({ loading }),
}));

/** A central account carries a sync key; a local account belongs to one realm server. */
export const isCentralAccount = (state: AuthData): boolean => state.isAuthenticated && state.syncKey != null;
