import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridgeForTest } from '../bridge/desktopBridge';
import { AUTH_BASE } from '../config/authBase';
import { useAuthStore } from '../stores/authStore';
import { authApi, createAuthenticatedApi } from './centralClient';
import { connectCentralSession, type SessionEndReason } from './centralSession';
import { readRequestHeader, setHttpTransportForTest, transportAnswer, transportNetworkError, type HttpRequestConfig } from './httpClient';

const HOUR_MS = 3_600_000;

function jwt(payload: Record<string, unknown>): string {
  const encode = (value: unknown) => btoa(JSON.stringify(value)).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
  return `${encode({ alg: 'none' })}.${encode(payload)}.signature`;
}

const tokenExpiringIn = (ms: number | null, marker = 'a') =>
  jwt({ sub: '7', username: 'wren', type: 'central', marker, ...(ms === null ? {} : { exp: Math.floor((Date.now() + ms) / 1000) }) });

function signInCentral(token: string) {
  useAuthStore.setState({ token, isAuthenticated: true, syncKey: 'sync', user: { id: '7', username: 'wren', accountType: 'central' } });
}

interface Call {
  method: string;
  url: string;
  authorization: string | null;
  config: HttpRequestConfig;
}

/** A central service stand-in: each handler answers one path; every request is recorded. */
function serve(handlers: Record<string, (call: Call) => Promise<unknown> | unknown>) {
  const calls: Call[] = [];
  setHttpTransportForTest(async (config) => {
    const url = (config.baseURL ?? '') + (config.url ?? '');
    const path = url.replace(AUTH_BASE, '');
    const call = { method: (config.method ?? 'get').toUpperCase(), url: path, authorization: readRequestHeader(config, 'Authorization'), config };
    calls.push(call);
    const handler = handlers[`${call.method} ${path}`];
    if (!handler) return transportAnswer(config, 404, { error: 'Not found' });
    return handler(call) as never;
  });
  return { calls, count: (key: string) => calls.filter((call) => `${call.method} ${call.url}` === key).length };
}

const ok = (call: Call, data: unknown = { ok: true }) => transportAnswer(call.config, 200, data);
const refused = (call: Call, error = 'invalid token', extra: Record<string, unknown> = {}) => transportAnswer(call.config, 401, { error, ...extra });

function deferred<T = void>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

let ended: SessionEndReason[];
beforeEach(() => {
  ended = [];
  connectCentralSession({
    tokenRefreshed: (token) => useAuthStore.setState({ token }),
    sessionEnded: (reason) => ended.push(reason),
  });
});
afterEach(() => setHttpTransportForTest(null));

describe('token refresh before central requests', () => {
  it.each([
    ['47 hours from expiry', 47 * HOUR_MS, true],
    ['exactly 48 hours from expiry', 48 * HOUR_MS - 1000, true],
    ['49 hours from expiry', 49 * HOUR_MS, false],
    ['without exp', null, false],
  ])('a token %s is refreshed: %s', async (_name, expiresIn, refreshed) => {
    const old = tokenExpiringIn(expiresIn, 'old');
    const fresh = tokenExpiringIn(7 * 24 * HOUR_MS, 'fresh');
    signInCentral(old);
    const server = serve({
      'POST /api/login/refresh': (call) => ok(call, { token: fresh }),
      'GET /api/friends': (call) => ok(call, []),
    });
    await authApi.get('/api/friends');
    expect(server.count('POST /api/login/refresh')).toBe(refreshed ? 1 : 0);
    const sent = server.calls.find((call) => call.url === '/api/friends')!;
    expect(sent.authorization).toBe(`Bearer ${refreshed ? fresh : old}`);
    expect(useAuthStore.getState().token).toBe(refreshed ? fresh : old);
  });

  it('shares one refresh between requests that start while it runs', async () => {
    signInCentral(tokenExpiringIn(HOUR_MS));
    const gate = deferred();
    const fresh = tokenExpiringIn(7 * 24 * HOUR_MS, 'fresh');
    const server = serve({
      'POST /api/login/refresh': async (call) => {
        await gate.promise;
        return ok(call, { token: fresh });
      },
      'GET /api/friends': (call) => ok(call, []),
    });
    const requests = [authApi.get('/api/friends'), authApi.get('/api/friends'), createAuthenticatedApi().get('/api/friends')];
    await vi.waitFor(() => expect(server.count('POST /api/login/refresh')).toBe(1));
    gate.resolve();
    await Promise.all(requests);
    expect(server.count('POST /api/login/refresh')).toBe(1);
    expect(server.calls.filter((call) => call.url === '/api/friends').map((call) => call.authorization)).toEqual(Array(3).fill(`Bearer ${fresh}`));
  });

  it('keeps sending a still valid token when the refresh fails, and none once it has expired', async () => {
    const valid = tokenExpiringIn(HOUR_MS);
    signInCentral(valid);
    const server = serve({
      'POST /api/login/refresh': (call) => transportNetworkError(call.config),
      'GET /api/friends': (call) => ok(call, []),
    });
    await authApi.get('/api/friends');
    expect(server.calls.at(-1)!.authorization).toBe(`Bearer ${valid}`);

    const expired = tokenExpiringIn(-HOUR_MS);
    signInCentral(expired);
    await authApi.get('/api/friends');
    expect(server.calls.at(-1)!.authorization).toBeNull();
    // A client made with a token keeps it when the refresh fails.
    await createAuthenticatedApi(expired).get('/api/friends');
    expect(server.calls.at(-1)!.authorization).toBe(`Bearer ${expired}`);
  });

  it('sends the desktop header to the central service only inside the shell', async () => {
    signInCentral(tokenExpiringIn(null));
    const server = serve({ 'GET /api/friends': (call) => ok(call, []) });
    await authApi.get('/api/friends');
    expect(readRequestHeader(server.calls[0].config, 'X-Wrenhold-Client')).toBeNull();
    installDesktopBridgeForTest({});
    await authApi.get('/api/friends');
    expect(readRequestHeader(server.calls[1].config, 'X-Wrenhold-Client')).toBe('desktop');
  });
});

describe('session check after a refused central request', () => {
  it('starts one check for two 401s that arrive while it runs, and ends the session when the check is refused too', async () => {
    signInCentral(tokenExpiringIn(null));
    const checkGate = deferred();
    const server = serve({
      'GET /api/friends': (call) => refused(call, ' Invalid Token '),
      'GET /api/profile/me': async (call) => {
        await checkGate.promise;
        return refused(call, 'account not found');
      },
    });
    const first = authApi.get('/api/friends').catch(() => 'failed');
    const second = authApi.get('/api/friends').catch(() => 'failed');
    await vi.waitFor(() => expect(server.count('GET /api/profile/me')).toBe(1));
    checkGate.resolve();
    expect(await Promise.all([first, second])).toEqual(['failed', 'failed']);
    expect(server.count('GET /api/profile/me')).toBe(1);
    expect(ended).toEqual(['expired']);
  });

  it('starts a new check when the running one began 5 s ago or more', async () => {
    signInCentral(tokenExpiringIn(null));
    const checkGate = deferred();
    const server = serve({
      'GET /api/friends': (call) => refused(call),
      'GET /api/profile/me': async (call) => {
        await checkGate.promise;
        return ok(call, { id: 7 });
      },
    });
    const clock = vi.spyOn(Date, 'now');
    const start = 1_000_000_000_000;
    clock.mockReturnValue(start);
    const first = authApi.get('/api/friends').catch(() => null);
    await vi.waitFor(() => expect(server.count('GET /api/profile/me')).toBe(1));
    clock.mockReturnValue(start + 4_999);
    const shared = authApi.get('/api/friends').catch(() => null);
    await vi.waitFor(() => expect(server.count('GET /api/friends')).toBe(2));
    clock.mockReturnValue(start + 5_000);
    const fresh = authApi.get('/api/friends').catch(() => null);
    await vi.waitFor(() => expect(server.count('GET /api/profile/me')).toBe(2));
    checkGate.resolve();
    await Promise.all([first, shared, fresh]);
    expect(server.count('GET /api/profile/me')).toBe(2);
    expect(ended).toEqual([]);
  });

  it('keeps the session when the 401 answered a request that carried an older token', async () => {
    const older = tokenExpiringIn(null, 'older');
    const current = tokenExpiringIn(null, 'current');
    signInCentral(older);
    const answer = deferred();
    const server = serve({
      'GET /api/friends': async (call) => {
        await answer.promise;
        return refused(call);
      },
      'GET /api/profile/me': (call) => refused(call),
    });
    const request = authApi.get('/api/friends').catch(() => 'failed');
    await vi.waitFor(() => expect(server.count('GET /api/friends')).toBe(1));
    useAuthStore.setState({ token: current });
    answer.resolve();
    expect(await request).toBe('failed');
    expect(server.count('GET /api/profile/me')).toBe(0);
    expect(ended).toEqual([]);
    expect(useAuthStore.getState().token).toBe(current);
  });

  it.each([
    ['a 401 with another text', 401, { error: 'Missing permission: MANAGE_SERVER' }, 0, []],
    ['a 403 "invalid token"', 403, { error: 'invalid token' }, 0, []],
    ['a rotated key', 401, { error: 'Central restarted', code: 'AUTH_KEY_ROTATED' }, 1, ['rotated']],
  ])('%s', async (_name, status, body, checks, reasons) => {
    signInCentral(tokenExpiringIn(null));
    const server = serve({
      'GET /api/friends': (call) => transportAnswer(call.config, status, body),
      'GET /api/profile/me': (call) => transportAnswer(call.config, 401, { error: 'invalid token', ...('code' in body ? { code: body.code } : {}) }),
    });
    await authApi.get('/api/friends').catch(() => null);
    expect(server.count('GET /api/profile/me')).toBe(checks);
    expect(ended).toEqual(reasons);
  });

  it('keeps the session when the check itself cannot reach the service', async () => {
    signInCentral(tokenExpiringIn(null));
    serve({
      'GET /api/friends': (call) => refused(call),
      'GET /api/profile/me': (call) => transportNetworkError(call.config),
    });
    await authApi.get('/api/friends').catch(() => null);
    expect(ended).toEqual([]);
  });
});
