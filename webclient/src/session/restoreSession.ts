import { ensureFreshCentralToken } from '../api/centralSession';
import { plainHttp } from '../api/httpClient';
import { isTokenExpired } from '../api/tokenPayload';
import { isDesktopShell } from '../bridge/desktopBridge';
import { useAuthStore } from '../stores/authStore';
import { enrichCentralProfile } from './centralAccount';
import { startCentralSessionWork } from './centralSessionWork';
import { enterLocalRealm } from './localAccount';
import { loadPersistedServers } from './servers/serverListSync';
import { clearStoredSession, persistSession, readStoredSession } from './sessionRecord';
import { sessionText } from './sessionText';
import { userFromToken, isCentralTokenPayload } from './sessionUser';
import { expireCentralSession } from './signOut';

export type RestoreOutcome = 'none' | 'cleared' | 'central' | 'local' | 'ended';

/** Brings back the session kept in storage, renewing or dropping what no longer holds. */
export async function restoreSession(now: () => number = Date.now): Promise<RestoreOutcome> {
  const stored = readStoredSession();
  if (!stored) return 'none';
  const tokenUser = userFromToken(stored.token);
  if (!tokenUser) {
    clearStoredSession();
    return 'cleared';
  }
  const central = stored.user?.accountType === 'central' || tokenUser.accountType === 'central';
  if (central && !isCentralTokenPayload(stored.token)) {
    clearStoredSession();
    useAuthStore.getState().patch({ error: sessionText('sessionInvalid') });
    return 'ended';
  }
  const expired = isTokenExpired(stored.token, now());
  if (expired && !(central && isDesktopShell())) {
    clearStoredSession();
    return 'cleared';
  }

  if (central) {
    useAuthStore.getState().patch({
      token: stored.token,
      user: { ...tokenUser, ...(stored.user ?? {}), accountType: 'central' },
      syncKey: stored.syncKey ?? null,
      isAuthenticated: true,
    });
    if (expired) {
      const fresh = await ensureFreshCentralToken(true, now);
      if (!fresh) {
        expireCentralSession('expired');
        return 'ended';
      }
    }
    persistSession();
    await enrichCentralProfile();
    void startCentralSessionWork();
    return 'central';
  }

  const serverUrl = stored.serverUrl ?? null;
  if (!serverUrl) {
    clearStoredSession();
    return 'cleared';
  }
  useAuthStore.getState().patch({
    token: stored.token,
    user: { ...tokenUser, ...(stored.user ?? {}), onboardingCompleted: stored.user?.onboardingCompleted, accountType: 'local' },
    serverUrl,
    isAuthenticated: true,
  });
  try {
    const info = (await plainHttp.get<Record<string, unknown>>(`${serverUrl}/api/server`, { timeout: 10_000 })).data;
    if (useAuthStore.getState().serverUrl === serverUrl) useAuthStore.getState().patch({ serverInfo: info });
  } catch {
    // The realm may be down; the session stays and the realm view says so.
  }
  await loadPersistedServers();
  await enterLocalRealm(serverUrl);
  return 'local';
}
