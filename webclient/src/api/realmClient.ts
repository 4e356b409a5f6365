import { useAuthStore } from '../stores/authStore';
import { findServer, useServerStore } from '../stores/serverStore';
import { useVersionStore } from '../stores/versionStore';
import { createHttpClient, responseHeader, type HttpClient } from './httpClient';
import { isBlockedFromPage } from './pageSecurity';

export class BlockedRealmError extends Error {
  constructor(url: string) {
    super(`Refusing to contact ${url} from an https page`);
    this.name = 'BlockedRealmError';
  }
}

/**
 * The token a request to this realm carries: for a local account its session token (only on its
 * own realm), for a central account that realm's own entry token. A realm never sees another
 * realm's token.
 */
function realmToken(serverUrl: string): string | null {
  const auth = useAuthStore.getState();
  if (auth.user?.accountType === 'central') return findServer(serverUrl)?.token ?? null;
  return auth.serverUrl === serverUrl ? auth.token : null;
}

/** A client bound to one realm server, by default the one shown now. */
export function createApi(serverUrl?: string | null, token?: string | null): HttpClient {
  const baseURL = serverUrl ?? useServerStore.getState().activeServerUrl ?? useAuthStore.getState().serverUrl ?? '';
  const client = createHttpClient({ baseURL });
  client.interceptors.request.use((config) => {
    if (isBlockedFromPage(baseURL)) throw new BlockedRealmError(baseURL);
    const bearer = token ?? realmToken(baseURL);
    if (bearer) config.headers.set('Authorization', `Bearer ${bearer}`);
    return config;
  });
  client.interceptors.response.use((response) => {
    if (useAuthStore.getState().user?.accountType === 'central') {
      const version = responseHeader(response.headers, 'x-app-version');
      if (version) useVersionStore.getState().setRecommendedVersion(version);
    }
    return response;
  });
  return client;
}

/** Shorthands on the active realm that hand back the response body. */
export const api = {
  get: async <T = unknown>(path: string, params?: Record<string, unknown>): Promise<T> => (await createApi().get<T>(path, { params })).data,
  post: async <T = unknown>(path: string, body?: unknown): Promise<T> => (await createApi().post<T>(path, body)).data,
  put: async <T = unknown>(path: string, body?: unknown): Promise<T> => (await createApi().put<T>(path, body)).data,
  patch: async <T = unknown>(path: string, body?: unknown): Promise<T> => (await createApi().patch<T>(path, body)).data,
  delete: async <T = unknown>(path: string, params?: Record<string, unknown>): Promise<T> => (await createApi().delete<T>(path, { params })).data,
};
