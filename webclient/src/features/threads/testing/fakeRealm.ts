// A realm stand-in for the thread tests: each handler answers one "METHOD /path"; every
// request is recorded with its parsed body, in order.
import { setHttpTransportForTest, transportAnswer, type HttpRequestConfig } from '../../../api/httpClient';
import type { AuthUser } from '../../../stores/authStore';
import { signInLocal as signInLocalAt } from '../../../test/signedIn';

export const REALM_URL = 'http://realm.test';

export interface RealmCall {
  key: string;
  params: Record<string, unknown>;
  body: unknown;
}

type Answer = { status?: number; data: unknown } | ((call: RealmCall) => { status?: number; data: unknown });

export function serveRealm(handlers: Record<string, Answer>) {
  const calls: RealmCall[] = [];
  setHttpTransportForTest(async (config: HttpRequestConfig) => {
    const path = config.url ?? '';
    const body = typeof config.data === 'string' ? JSON.parse(config.data) : config.data;
    const call: RealmCall = { key: `${(config.method ?? 'get').toUpperCase()} ${path}`, params: (config.params ?? {}) as Record<string, unknown>, body };
    calls.push(call);
    // Only the realm on screen is served: a request sent elsewhere finds nobody.
    if (config.baseURL !== REALM_URL) return transportAnswer(config, 404, { error: `No realm at ${config.baseURL}` });
    const handler = handlers[call.key];
    if (!handler) return transportAnswer(config, 404, { error: 'Not found' });
    const answer = typeof handler === 'function' ? handler(call) : handler;
    return transportAnswer(config, answer.status ?? 200, answer.data);
  });
  return { calls, keys: () => calls.map((call) => call.key) };
}

export const stopServingRealm = () => setHttpTransportForTest(null);

/** A local account signed in on the realm above, with the given realm-wide rights. */
export function signInLocal(fields: Partial<AuthUser> = {}): void {
  signInLocalAt({ realm: REALM_URL, token: 'realm-token', user: { id: '7', permissions: 0, ...fields } });
}
