// Keeps the central token alive and decides when a refused request means the session is over.
import { centralClientHeaders } from '../bridge/clientHeaders';
import { AUTH_BASE } from '../config/authBase';
import { currentCentralToken, useAuthStore } from '../stores/authStore';
import { httpFailure, plainHttp } from './httpClient';
import { isTokenExpired, tokenExpiryMs } from './tokenPayload';

/** A central token this close to its expiry is renewed before the next request. */
export const REFRESH_WINDOW_MS = 2880 * 60_000;
/** A session check younger than this is shared by later callers instead of starting another. */
export const CHECK_SHARE_MS = 5_000;
export const SESSION_REQUEST_TIMEOUT_MS = 10_000;

export type SessionEndReason = 'expired' | 'rotated';

const SESSION_ERROR_TEXTS = new Set(['invalid token', 'no token', 'account not found']);

export function isSessionErrorText(text: string | null | undefined): boolean {
  return typeof text === 'string' && SESSION_ERROR_TEXTS.has(text.trim().toLowerCase());
}

type TokenListener = (token: string) => void;
type EndHandler = (reason: SessionEndReason) => void;
let onTokenRefreshed: TokenListener = () => {};
let onSessionEnded: EndHandler = () => {};

/** The session layer stores refreshed tokens and ends sessions; this module only decides. */
export function connectCentralSession(handlers: { tokenRefreshed: TokenListener; sessionEnded: EndHandler }): void {
  onTokenRefreshed = handlers.tokenRefreshed;
  onSessionEnded = handlers.sessionEnded;
}

let refreshInFlight: Promise<string | null> | null = null;

async function refreshToken(token: string): Promise<string | null> {
  try {
    const response = await plainHttp.post<{ token?: unknown }>(
      `${AUTH_BASE}/api/login/refresh`,
      { token },
      { timeout: SESSION_REQUEST_TIMEOUT_MS, headers: { Authorization: `Bearer ${token}`, ...centralClientHeaders() } },
    );
    const next = response.data?.token;
    if (typeof next !== 'string' || next === '') return null;
    // A sign-out or another sign-in while the refresh ran wins over its result.
    if (currentCentralToken() === token) onTokenRefreshed(next);
    return next;
  } catch {
    return null;
  }
}

/**
 * The central token to send now: renewed first when it expires within the refresh window
 * (or when forced). Every caller during one renewal shares it. When the renewal fails the
 * current token is still used while it has not expired, so a passing network hiccup does
 * not strip the credentials from requests.
 */
export function ensureFreshCentralToken(force = false, now: () => number = Date.now): Promise<string | null> {
  const token = currentCentralToken();
  if (!token) return Promise.resolve(null);
  const expiry = tokenExpiryMs(token);
  const due = force || (expiry !== null && expiry - now() <= REFRESH_WINDOW_MS);
  if (!due) return Promise.resolve(token);
  if (!refreshInFlight) {
    refreshInFlight = refreshToken(token).finally(() => {
      refreshInFlight = null;
    });
  }
  return refreshInFlight.then((fresh) => fresh ?? (isTokenExpired(token, now()) ? null : token));
}

let runningCheck: { startedAt: number; promise: Promise<void> } | null = null;

async function checkSession(): Promise<void> {
  const token = currentCentralToken();
  if (!token) return;
  try {
    await plainHttp.get(`${AUTH_BASE}/api/profile/me`, {
      timeout: SESSION_REQUEST_TIMEOUT_MS,
      headers: { Authorization: `Bearer ${token}`, ...centralClientHeaders() },
    });
  } catch (thrown) {
    const failure = httpFailure(thrown);
    if (!failure || currentCentralToken() !== token) return;
    if (failure.code === 'AUTH_KEY_ROTATED') onSessionEnded('rotated');
    else if (failure.status === 401 && isSessionErrorText(failure.error)) onSessionEnded('expired');
  }
}

/** Asks the central service whether the session still stands; one check at a time. */
export function runSessionCheck(now: () => number = Date.now): Promise<void> {
  if (runningCheck && now() - runningCheck.startedAt < CHECK_SHARE_MS) return runningCheck.promise;
  const promise: Promise<void> = checkSession().finally(() => {
    if (runningCheck?.promise === promise) runningCheck = null;
  });
  runningCheck = { startedAt: now(), promise };
  return promise;
}

/** A refused central request starts a check only when it carried the token the session holds now. */
export function shouldCheckSession(status: number, error: string | null, code: string | null, sentAuthorization: string | null): boolean {
  if (code !== 'AUTH_KEY_ROTATED' && !(status === 401 && isSessionErrorText(error))) return false;
  const token = currentCentralToken();
  return token !== null && sentAuthorization === `Bearer ${token}`;
}

export function isCentralSignedIn(): boolean {
  return useAuthStore.getState().user?.accountType === 'central' && currentCentralToken() !== null;
}
