import { authApi } from '../api/centralClient';
import { centralClientHeaders } from '../bridge/clientHeaders';
import { AUTH_BASE } from '../config/authBase';
import { httpFailure, plainHttp } from '../api/httpClient';
import { useAuthStore, type AuthUser } from '../stores/authStore';
import { startCentralSessionWork } from './centralSessionWork';
import { persistSession } from './sessionRecord';
import { sessionText } from './sessionText';
import { profileFields } from './sessionUser';

const REQUEST_TIMEOUT_MS = 15_000;

const central = (path: string) => `${AUTH_BASE}${path}`;
const requestOptions = () => ({ timeout: REQUEST_TIMEOUT_MS, headers: centralClientHeaders() });

/** A one-time code of 6 characters or a backup code of 64; only hexadecimal characters. */
export const sanitizeAuthenticatorCode = (input: string) => input.replace(/[^0-9a-fA-F]/g, '').slice(0, 64);
export const isCompleteAuthenticatorCode = (code: string) => code.length === 6 || code.length === 64;

/** Signs in with a token the central service handed out (code or passkey sign-in). */
export async function centralLoginWithToken(token: string, id: string | number, username: string, syncKey: string): Promise<void> {
  const user: AuthUser = { id: String(id), username, accountType: 'central', permissions: 0 };
  useAuthStore.getState().patch({
    token,
    user,
    syncKey,
    serverUrl: null,
    serverInfo: null,
    isAuthenticated: true,
    centralRegPending: null,
    loading: false,
    error: null,
  });
  persistSession();
  await enrichCentralProfile();
  startCentralSessionWork();
}

/** Adds the central profile (avatar, display name, status...) to the signed-in user. */
export async function enrichCentralProfile(): Promise<void> {
  try {
    const response = await authApi.get<Record<string, unknown>>('/api/profile/me');
    if (response.data && typeof response.data === 'object') {
      useAuthStore.getState().updateUser(profileFields(response.data));
      persistSession();
    }
  } catch {
    // The profile is decoration; the session stands without it.
  }
}

interface CentralSignInAnswer {
  token?: unknown;
  user?: { id?: unknown; username?: unknown };
  syncKey?: unknown;
}

async function finishCentralSignIn(answer: CentralSignInAnswer, fallbackUsername: string): Promise<boolean> {
  if (typeof answer.token !== 'string' || typeof answer.syncKey !== 'string') return false;
  const id = answer.user?.id;
  const username = typeof answer.user?.username === 'string' ? answer.user.username : fallbackUsername;
  await centralLoginWithToken(answer.token, typeof id === 'number' || typeof id === 'string' ? id : '', username, answer.syncKey);
  return true;
}

export async function centralLogin(username: string, code: string): Promise<boolean> {
  useAuthStore.getState().patch({ loading: true, error: null });
  try {
    const response = await plainHttp.post<CentralSignInAnswer>(central('/api/login'), { username, totpCode: code }, requestOptions());
    if (await finishCentralSignIn(response.data, username)) return true;
    useAuthStore.getState().patch({ loading: false, error: sessionText('centralLoginFailed') });
  } catch (thrown) {
    useAuthStore.getState().patch({ loading: false, error: httpFailure(thrown)?.error ?? sessionText('centralLoginFailed') });
  }
  return false;
}

export interface CaptchaConfig {
  enabled: boolean;
  siteKey: string;
}

/** Whether central registration asks for a captcha, and with which site key. */
export async function fetchCaptchaConfig(): Promise<CaptchaConfig> {
  try {
    const response = await plainHttp.get<{ enabled?: unknown; siteKey?: unknown }>(central('/api/register/hcaptcha-config'), requestOptions());
    const siteKey = typeof response.data?.siteKey === 'string' ? response.data.siteKey : '';
    return { enabled: response.data?.enabled === true && siteKey !== '', siteKey };
  } catch {
    return { enabled: false, siteKey: '' };
  }
}

export async function centralRegisterStart(username: string, captchaToken: string | null): Promise<boolean> {
  useAuthStore.getState().patch({ loading: true, error: null });
  try {
    const response = await plainHttp.post<{ pendingId?: unknown; qrCode?: unknown; manualCode?: unknown }>(
      central('/api/register/start'),
      { username, captchaToken },
      requestOptions(),
    );
    const { pendingId, qrCode, manualCode } = response.data ?? {};
    if (typeof pendingId !== 'string' || typeof qrCode !== 'string' || typeof manualCode !== 'string') throw new Error('incomplete answer');
    useAuthStore.getState().patch({ loading: false, centralRegPending: { pendingId, qrCode, manualCode } });
    return true;
  } catch (thrown) {
    useAuthStore.getState().patch({ loading: false, error: httpFailure(thrown)?.error ?? sessionText('registrationFailed') });
    return false;
  }
}

export async function centralRegisterConfirm(code: string): Promise<boolean> {
  const pending = useAuthStore.getState().centralRegPending;
  if (!pending) return false;
  useAuthStore.getState().patch({ loading: true, error: null });
  try {
    await plainHttp.post(central('/api/register/confirm'), { pendingId: pending.pendingId, totpCode: code }, requestOptions());
    useAuthStore.getState().patch({ loading: false, centralRegPending: null });
    return true;
  } catch (thrown) {
    useAuthStore.getState().patch({ loading: false, error: httpFailure(thrown)?.error ?? sessionText('invalidTotp') });
    return false;
  }
}

/** Passkey sign-in options for a username; null when the account has no passkey. */
export async function passkeyLoginOptions(username: string): Promise<Record<string, unknown> | null> {
  try {
    const response = await plainHttp.post<Record<string, unknown>>(central('/api/security/webauthn/login-options'), { username }, requestOptions());
    const allow = response.data?.allowCredentials;
    return Array.isArray(allow) && allow.length > 0 ? response.data : null;
  } catch {
    return null;
  }
}

/** Runs the passkey assertion with `authenticate` and signs in with its answer. */
export async function centralPasskeyLogin(username: string, authenticate: (options: Record<string, unknown>) => Promise<unknown>): Promise<boolean> {
  useAuthStore.getState().patch({ loading: true, error: null });
  try {
    const options = await passkeyLoginOptions(username);
    if (!options) throw new Error(sessionText('passkeyFailed'));
    const credential = await authenticate(options);
    const response = await plainHttp.post<CentralSignInAnswer>(central('/api/security/webauthn/login-verify'), { username, credential }, requestOptions());
    if (await finishCentralSignIn(response.data, username)) return true;
    throw new Error(sessionText('passkeyFailed'));
  } catch (thrown) {
    const message = httpFailure(thrown)?.error ?? (thrown instanceof Error && thrown.message ? thrown.message : sessionText('passkeyFailed'));
    useAuthStore.getState().patch({ loading: false, error: message });
    return false;
  }
}
