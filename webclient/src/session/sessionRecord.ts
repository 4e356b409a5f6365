import type { AuthUser } from '../stores/authStore';
import { useAuthStore } from '../stores/authStore';
import { LOCAL_KEYS } from '../storage/keys';
import { readJson, removeItem, writeItem } from '../storage/webStorage';

/** What `wrenhold_session` holds. */
export interface StoredSession {
  token: string;
  user: AuthUser | null;
  serverUrl?: string | null;
  syncKey?: string | null;
  onboardingCompleted?: boolean;
}

export function readStoredSession(): StoredSession | null {
  const stored = readJson<Partial<StoredSession>>('local', LOCAL_KEYS.session);
  if (!stored || typeof stored !== 'object' || typeof stored.token !== 'string' || stored.token === '') return null;
  return {
    token: stored.token,
    user: stored.user && typeof stored.user === 'object' ? stored.user : null,
    serverUrl: typeof stored.serverUrl === 'string' ? stored.serverUrl : null,
    syncKey: typeof stored.syncKey === 'string' ? stored.syncKey : null,
  };
}

export function clearStoredSession(): void {
  removeItem('local', LOCAL_KEYS.session);
}

/** Writes the signed-in session as the auth store holds it now. */
export function persistSession(): void {
  const { token, user, serverUrl, syncKey, isAuthenticated } = useAuthStore.getState();
  if (!isAuthenticated || !token) return;
  const central = user?.accountType === 'central';
  const record: StoredSession = central ? { token, user, syncKey } : { token, user, serverUrl };
  writeItem('local', LOCAL_KEYS.session, JSON.stringify(record));
}
