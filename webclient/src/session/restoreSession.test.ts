import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { connectCentralSession } from '../api/centralSession';
import { installDesktopBridgeForTest } from '../bridge/desktopBridge';
import { AUTH_BASE } from '../config/authBase';
import { useAuthStore } from '../stores/authStore';
import { fakeJwt, NETWORK_DOWN, status, stubHttp } from '../test/httpStub';
import { restoreSession } from './restoreSession';
import { expireCentralSession } from './signOut';

const REALM = 'http://localhost:3000';
const nowSeconds = () => Math.floor(Date.now() / 1000);
const centralToken = (exp: number) => fakeJwt({ sub: '7', username: 'wren', type: 'central', exp });
const localToken = (exp: number) => fakeJwt({ id: 4, username: 'pip', role: 'member', is_owner: false, permissions: 2 ** 40 + 1, account_type: 'local', exp });

function store(session: Record<string, unknown>) {
  localStorage.setItem('wrenhold_session', JSON.stringify(session));
}

let stop: () => void = () => {};
beforeEach(() => {
  connectCentralSession({ tokenRefreshed: (token) => useAuthStore.getState().patch({ token }), sessionEnded: (reason) => expireCentralSession(reason) });
  stop = stubHttp({
    [`GET ${REALM}/api/server`]: () => ({ name: 'Home realm' }),
    [`GET ${REALM}/api/channels`]: () => [],
    [`GET ${REALM}/api/categories`]: () => [],
    [`GET ${AUTH_BASE}/api/profile/me`]: () => ({ displayName: 'Wren' }),
    [`GET ${AUTH_BASE}/api/servers`]: () => ({ payload: null, iv: null }),
    [`POST ${AUTH_BASE}/api/devices/register`]: () => ({ device: { id: 1 } }),
    [`POST ${AUTH_BASE}/api/login/refresh`]: () => status(401, { error: 'invalid token' }),
  }).stop;
});
afterEach(() => stop());

describe('restoring the stored session', () => {
  it('brings back a local account on its realm, with rights wider than 32 bits intact', async () => {
    store({ token: localToken(nowSeconds() + 3600), user: { id: '4', username: 'pip', accountType: 'local', onboardingCompleted: true }, serverUrl: REALM });
    expect(await restoreSession()).toBe('local');
    const auth = useAuthStore.getState();
    expect(auth).toMatchObject({ isAuthenticated: true, serverUrl: REALM, serverInfo: { name: 'Home realm' } });
    expect(auth.user).toMatchObject({ username: 'pip', accountType: 'local', onboardingCompleted: true });
    expect(BigInt(auth.user!.permissions as number) >> 40n).toBe(1n);
  });

  it.each([
    ['a token that cannot be decoded', { token: 'not-a-jwt', user: null, serverUrl: REALM }, 'cleared', null],
    ['an expired local token', { token: localToken(nowSeconds() - 10), user: null, serverUrl: REALM }, 'cleared', null],
    ['an expired central token in a browser', { token: centralToken(nowSeconds() - 10), user: { accountType: 'central' }, syncKey: 's' }, 'cleared', null],
    ['a central user whose token is not a central one', { token: localToken(nowSeconds() + 3600), user: { accountType: 'central' }, syncKey: 's' }, 'ended', 'Your session became invalid. Please log in again.'],
  ])('drops %s', async (_name, session, outcome, message) => {
    store(session);
    expect(await restoreSession()).toBe(outcome);
    expect(localStorage.getItem('wrenhold_session')).toBeNull();
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, error: message });
  });

  it('in the desktop shell renews an expired central token, and ends the session when that fails', async () => {
    installDesktopBridgeForTest({});
    store({ token: centralToken(nowSeconds() - 10), user: { id: '7', username: 'wren', accountType: 'central' }, syncKey: 's' });
    expect(await restoreSession()).toBe('ended');
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, error: 'Your Wrenhold session expired. Please log in again.' });
    expect(localStorage.getItem('wrenhold_session')).toBeNull();
  });

  it('keeps a central session whose profile cannot be read right now', async () => {
    stop();
    stop = stubHttp({ [`GET ${AUTH_BASE}/api/profile/me`]: () => NETWORK_DOWN, [`GET ${AUTH_BASE}/api/servers`]: () => NETWORK_DOWN }).stop;
    store({ token: centralToken(nowSeconds() + 7 * 86400), user: { id: '7', username: 'wren', accountType: 'central' }, syncKey: 's' });
    expect(await restoreSession()).toBe('central');
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, syncKey: 's' });
  });
});
