import { centralClientHeaders } from '../bridge/clientHeaders';
import { AUTH_BASE } from '../config/authBase';
import { currentCentralToken } from '../stores/authStore';
import { ensureFreshCentralToken, runSessionCheck, shouldCheckSession } from './centralSession';
import { createHttpClient, httpFailure, readRequestHeader, setRequestHeader, type HttpClient } from './httpClient';

function centralClient(tokenWhenRefreshFails: () => string | null): HttpClient {
  const client = createHttpClient({ baseURL: AUTH_BASE });
  client.interceptors.request.use(async (config) => {
    const token = (await ensureFreshCentralToken()) ?? tokenWhenRefreshFails();
    setRequestHeader(config, 'Authorization', token ? `Bearer ${token}` : null);
    for (const [name, value] of Object.entries(centralClientHeaders())) setRequestHeader(config, name, value);
    return config;
  });
  client.interceptors.response.use(undefined, async (thrown: unknown) => {
    const failure = httpFailure(thrown);
    if (failure && shouldCheckSession(failure.status, failure.error, failure.code, readRequestHeader(failure.config, 'Authorization'))) {
      await runSessionCheck();
    }
    throw thrown;
  });
  return client;
}

/** Wrenhold Central with the signed-in account's token, renewed before it runs out. */
export const authApi: HttpClient = centralClient(() => null);

/** A new central client that falls back to the token current when it was made. */
export function createAuthenticatedApi(token: string | null = currentCentralToken()): HttpClient {
  return centralClient(() => token);
}
