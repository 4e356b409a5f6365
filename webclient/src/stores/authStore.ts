import { defineStore } from './defineStore';

export type AccountType = 'central' | 'local';

export interface AuthUser {
  id: string;
  username: string;
  accountType: AccountType;
  role?: string | null;
  isOwner?: boolean;
  /** Wider than 32 bits: kept as the service sent it, tested with BigInt. */
  permissions?: number | string;
  displayName?: string | null;
  avatar?: string | null;
  banner?: string | null;
  bio?: string | null;
  status?: string;
  customStatusText?: string | null;
  serverUserId?: string | number;
  verified?: boolean;
  onboardingCompleted?: boolean;
  viewAsRole?: unknown;
  [extra: string]: unknown;
}

export interface CentralRegistrationPending {
  pendingId: string;
  qrCode: string;
  manualCode: string;
}

export interface AuthData {
  serverUrl: string | null;
  serverInfo: Record<string, unknown> | null;
  token: string | null;
  syncKey: string | null;
  user: AuthUser | null;
  isAuthenticated: boolean;
  centralRegPending: CentralRegistrationPending | null;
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
  centralRegPending: null,
  error: null,
  loading: false,
});

export const useAuthStore = defineStore(initialAuthState, (set) => ({
  setServerUrl: (serverUrl: string | null) => set({ serverUrl }),
  setServerInfo: (serverInfo: Record<string, unknown> | null) => set({ serverInfo }),
  setError: (error: string | null) => set({ error }),
  clearError: () => set({ error: null }),
  setLoading: (loading: boolean) => set({ loading }),
  patch: (partial: Partial<AuthData>) => set(partial),
  updateUser: (partial: Partial<AuthUser>) => set((state) => (state.user ? { user: { ...state.user, ...partial } } : {})),
  clearCentralReg: () => set({ centralRegPending: null }),
}));

/** A central account holds the user's server list; a local account belongs to one realm server. */
export const isCentralAccount = (state: AuthData): boolean => state.isAuthenticated && state.user?.accountType === 'central';

/** The central token, when the signed-in account is a central one. */
export function currentCentralToken(): string | null {
  const state = useAuthStore.getState();
  return state.user?.accountType === 'central' ? state.token : null;
}
