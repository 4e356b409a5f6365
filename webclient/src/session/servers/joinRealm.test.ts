import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { unverifiedTrust, useServerStore, type RealmIdentity, type RealmServerEntry } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { fakeJwt, status, stubHttp, type StubHandler } from '../../test/httpStub';
import { realmEntry, signInCentral as signInCentralWith } from '../../test/signedIn';
import { addServer, refreshRealmTokens } from './joinRealm';

const CENTRAL_TOKEN = fakeJwt({ sub: '1', username: 'wren', type: 'central' });
const OLD = { realmInstanceId: 'realm-1', realmKeyFingerprint: 'aa11' };
const NEW = { realmInstanceId: 'realm-1b', realmKeyFingerprint: 'bb22' };

function signInCentral() {
  signInCentralWith({ token: CENTRAL_TOKEN, syncKey: 'sync' });
}

const trustedEntry = (url: string, approved: RealmIdentity, state: 'trusted' | 'changed' = 'trusted'): RealmServerEntry =>
  realmEntry(url, { token: 'old-realm-token', realmTrust: { ...unverifiedTrust(), state, approvedIdentity: approved, seenIdentity: approved } });

/** A realm at `url` that answers with `identity` and trades central tokens for its own. */
function realm(url: string, identity: RealmIdentity, overrides: Record<string, StubHandler> = {}): Record<string, StubHandler> {
  return {
    [`GET ${url}/api/server`]: () => ({ name: `Realm at ${url}`, mode: 'mixed' }),
    [`GET ${url}/api/server/identity`]: () => identity,
    [`POST ${url}/api/auth/central`]: () => ({ token: `token-of-${url}`, user: { id: 5, role: 'member' } }),
    [`POST ${url}/api/server/identity/attestation`]: () => ({ attestation: { statement: 's' } }),
    [`POST ${url}/api/server/notification-grants`]: () => ({ ok: true }),
    [`GET ${url}/api/channels`]: () => [],
    [`GET ${url}/api/categories`]: () => [],
    ...overrides,
  };
}

const centralGrants: Record<string, StubHandler> = {
  [`POST ${AUTH_BASE}/api/notifications/realm-grants`]: () => ({ grant: { id: 'g1', centralUserId: 1 } }),
};

let stop: (() => void) | null = null;
afterEach(() => stop?.());
beforeEach(signInCentral);

describe('refreshing realm tokens after the list loads', () => {
  it('sends the central token only to realms that show the identity the user approved', async () => {
    const same = 'http://same.test';
    const changed = 'http://changed.test';
    const alreadyChanged = 'http://already-changed.test';
    useServerStore.setState({ servers: [trustedEntry(same, OLD), trustedEntry(changed, OLD), trustedEntry(alreadyChanged, OLD, 'changed')] });
    // The already-changed realm answers with its approved identity again: it still waits for the user.
    const http = stubHttp({ ...realm(same, OLD), ...realm(changed, NEW), ...realm(alreadyChanged, OLD), ...centralGrants });
    stop = http.stop;

    await refreshRealmTokens();

    const exchanged = http.calls.filter((call) => call.url.endsWith('/api/auth/central')).map((call) => call.url);
    expect(exchanged).toEqual([`${same}/api/auth/central`]);
    expect(http.calls.some((call) => call.url.startsWith(changed) && call.body && JSON.stringify(call.body).includes(CENTRAL_TOKEN))).toBe(false);
    const byUrl = Object.fromEntries(useServerStore.getState().servers.map((server) => [server.url, server]));
    expect(byUrl[same].token).toBe(`token-of-${same}`);
    expect(byUrl[changed].realmTrust).toMatchObject({ state: 'changed', approvedIdentity: OLD, seenIdentity: NEW });
    expect(byUrl[changed].token).toBe('old-realm-token');
    expect(byUrl[alreadyChanged].realmTrust.state).toBe('changed');
  });

  it('opening a changed realm shows the trust prompt instead of the realm', async () => {
    const { switchServer } = await import('./switchServer');
    useServerStore.setState({ servers: [trustedEntry('http://changed.test', OLD, 'changed')] });
    const http = stubHttp({});
    stop = http.stop;
    await switchServer('http://changed.test');
    expect(useUIStore.getState().realmTrustPromptUrl).toBe('http://changed.test');
    expect(useServerStore.getState().activeServerUrl).toBeNull();
    expect(http.calls).toEqual([]);
  });
});

describe('an http realm on an https page', () => {
  it('is marked blocked and never contacted', async () => {
    const { switchServer } = await import('./switchServer');
    const page = window.location;
    Object.defineProperty(window, 'location', { value: { ...page, protocol: 'https:' }, configurable: true });
    try {
      useServerStore.setState({ servers: [trustedEntry('http://plain.test', OLD)] });
      const http = stubHttp({});
      stop = http.stop;
      await switchServer('http://plain.test');
      expect(useUIStore.getState()).toMatchObject({ sslBlockedServerUrl: 'http://plain.test', connectionStatus: 'disconnected' });
      expect(useServerStore.getState().activeServerUrl).toBeNull();
      await refreshRealmTokens();
      expect(http.calls).toEqual([]);
    } finally {
      Object.defineProperty(window, 'location', { value: page, configurable: true });
    }
  });
});

describe('joining a realm', () => {
  const url = 'http://join.test';

  it('reads the identity before sending the central token, then trusts, lists and opens the realm', async () => {
    const http = stubHttp({ ...realm(url, NEW), ...centralGrants });
    stop = http.stop;
    expect(await addServer(url, { inviteCode: 'demo-realm' })).toEqual({ ok: true, url });
    const order = http.calls.map((call) => `${call.method} ${call.url.replace(url, '')}`);
    expect(order.indexOf('GET /api/server/identity')).toBeLessThan(order.indexOf('POST /api/auth/central'));
    expect(http.calls.find((call) => call.url === `${url}/api/auth/central`)!.body).toEqual({ token: CENTRAL_TOKEN, inviteCode: 'demo-realm' });
    const [joined] = useServerStore.getState().servers;
    expect(joined).toMatchObject({ url, name: `Realm at ${url}`, token: `token-of-${url}` });
    expect(joined.realmTrust).toMatchObject({ state: 'trusted', approvedIdentity: NEW });
    expect(useServerStore.getState().activeServerUrl).toBe(url);
  });

  it('switches to a realm already in the list without a second entry', async () => {
    useServerStore.setState({ servers: [trustedEntry(url, OLD)] });
    const http = stubHttp(realm(url, OLD));
    stop = http.stop;
    expect(await addServer(url)).toEqual({ ok: true, url });
    expect(useServerStore.getState().servers).toHaveLength(1);
    expect(useServerStore.getState().activeServerUrl).toBe(url);
    expect(http.count(`POST ${url}/api/auth/central`)).toBe(0);
  });

  it.each([
    ['a member removed from the realm', status(403, { error: 'You were removed from this server' }), 'You were removed from this server.'],
    ['a decentral-only realm', status(403, {}), 'Server your attempting to connect to is Decentralized Only, login/register directly with that server.'],
    ['a realm that explains itself', status(400, { error: 'Invite expired' }), 'Invite expired'],
  ])('refused for %s: the error is shown and the list stays as it was', async (_name, answer, message) => {
    const before = [trustedEntry('http://other.test', OLD)];
    useServerStore.setState({ servers: before });
    const http = stubHttp(realm(url, NEW, { [`POST ${url}/api/auth/central`]: () => answer }));
    stop = http.stop;
    expect(await addServer(url)).toEqual({ ok: false, error: message });
    expect(useServerStore.getState().servers).toEqual(before);
  });

  it('does not join while the server list is unavailable', async () => {
    useServerStore.setState({ listAvailable: false });
    const http = stubHttp(realm(url, NEW));
    stop = http.stop;
    expect((await addServer(url)).ok).toBe(false);
    expect(http.calls).toEqual([]);
  });
});
