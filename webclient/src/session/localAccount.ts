import { errorText, httpFailure, plainHttp } from '../api/httpClient';
import { isHttpsPage } from '../api/pageSecurity';
import { createApi } from '../api/realmClient';
import { useAuthStore } from '../stores/authStore';
import { useServerStore } from '../stores/serverStore';
import { LOCAL_KEYS } from '../storage/keys';
import { writeItem } from '../storage/webStorage';
import { realmUrlForPage } from './realmUrl';
import { loadRealmLists } from './realmContent';
import { persistSession } from './sessionRecord';
import { sessionText } from './sessionText';
import { localUser, realmFields } from './sessionUser';

const REQUEST_TIMEOUT_MS = 15_000;

/** Chooses a realm server: its address is normalised and its public info loaded for the sign-in screen. */
export async function setServerUrl(input: string): Promise<boolean> {
  const url = realmUrlForPage(input);
  const auth = useAuthStore.getState();
  if (!url) {
    auth.patch({ error: sessionText('invalidUrl') });
    return false;
  }
  auth.patch({ serverUrl: url, serverInfo: null, loading: true, error: null });
  try {
    const response = await plainHttp.get<Record<string, unknown>>(`${url}/api/server`, { timeout: REQUEST_TIMEOUT_MS });
    if (useAuthStore.getState().serverUrl !== url) return false;
    useAuthStore.getState().patch({ serverInfo: response.data, loading: false });
    return true;
  } catch {
    if (useAuthStore.getState().serverUrl !== url) return false;
    useAuthStore.getState().patch({ loading: false, error: sessionText(isHttpsPage() ? 'couldNotConnectHttps' : 'couldNotConnect') });
    return false;
  }
}

/** Leaves the chosen realm's sign-in screen for the home screen. */
export function leaveRealmChoice(): void {
  useAuthStore.getState().patch({ serverUrl: null, serverInfo: null, error: null, loading: false });
}

export type LocalRegisterCheck = 'usernameLength' | 'usernameCharacters' | 'passwordLength' | 'passwordsMismatch';

/** The first rule a local registration breaks, or null. */
export function checkLocalRegistration(username: string, password: string, confirmation: string): LocalRegisterCheck | null {
  if (username.length < 3 || username.length > 32) return 'usernameLength';
  if (!/^[A-Za-z0-9_]+$/.test(username)) return 'usernameCharacters';
  if (password.length < 6) return 'passwordLength';
  if (password !== confirmation) return 'passwordsMismatch';
  return null;
}

async function localAuth(path: '/api/auth/login' | '/api/auth/register', username: string, password: string, fallback: 'loginFailed' | 'registrationFailed') {
  const { serverUrl, serverInfo } = useAuthStore.getState();
  if (!serverUrl) return false;
  useAuthStore.getState().patch({ loading: true, error: null });
  try {
    const response = await plainHttp.post<{ token?: unknown; user?: Record<string, unknown> }>(
      `${serverUrl}${path}`,
      { username, password },
      { timeout: REQUEST_TIMEOUT_MS },
    );
    const token = response.data?.token;
    if (typeof token !== 'string' || !response.data.user) throw new Error('sign-in answer without token');
    useAuthStore.getState().patch({
      token,
      user: localUser(response.data.user),
      serverUrl,
      serverInfo,
      syncKey: null,
      isAuthenticated: true,
      loading: false,
      error: null,
    });
    persistSession();
    await enterLocalRealm(serverUrl);
    return true;
  } catch (thrown) {
    useAuthStore.getState().patch({ loading: false, error: httpFailure(thrown)?.error ?? sessionText(fallback) });
    return false;
  }
}

export const localLogin = (username: string, password: string) => localAuth('/api/auth/login', username, password, 'loginFailed');
export const localRegister = (username: string, password: string) => localAuth('/api/auth/register', username, password, 'registrationFailed');

/** A local account's realm becomes the active one and its lists are loaded. */
export async function enterLocalRealm(url: string): Promise<void> {
  useServerStore.getState().setActiveServerUrl(url);
  writeItem('local', LOCAL_KEYS.activeServer, url);
  await loadRealmLists(url, true).catch(() => undefined);
}

/** Whether the realm still waits for an owner and the signed-in user is not one yet. */
export async function realmNeedsAdmin(url: string): Promise<boolean> {
  const user = useAuthStore.getState().user;
  if (!user || user.isOwner || user.role === 'admin' || user.role === 'owner') return false;
  try {
    const response = await plainHttp.get<{ needsAdmin?: unknown }>(`${url}/api/auth/needs-admin`, { timeout: REQUEST_TIMEOUT_MS });
    return response.data?.needsAdmin === true;
  } catch {
    return false;
  }
}

/** Sends the owner setup token; the answer's realm token replaces the one in use. Returns an error text or null. */
export async function claimAdmin(url: string, setupToken: string): Promise<string | null> {
  try {
    const response = await createApi(url).post<{ token?: unknown; user?: Record<string, unknown> }>('/api/auth/claim-admin', { token: setupToken });
    const token = response.data?.token;
    if (typeof token !== 'string') return sessionText('claimAdminFailed');
    const auth = useAuthStore.getState();
    if (auth.user?.accountType === 'central') {
      useServerStore.getState().updateServerToken(url, token);
      if (response.data.user) auth.updateUser(realmFields(response.data.user));
    } else {
      auth.patch({ token, user: response.data.user ? localUser(response.data.user) : auth.user });
      persistSession();
    }
    return null;
  } catch (thrown) {
    const failure = httpFailure(thrown);
    if (failure?.status === 503) return failure.error ?? sessionText('authServerUnreachable');
    if (failure?.status === 403) return sessionText('invalidAdminToken');
    return errorText(thrown, sessionText('claimAdminFailed'));
  }
}
