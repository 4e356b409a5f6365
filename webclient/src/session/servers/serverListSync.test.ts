import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { useAuthStore } from '../../stores/authStore';
import { initialServerState, unverifiedTrust, useServerStore, type RealmServerEntry } from '../../stores/serverStore';
import { fakeJwt, NETWORK_DOWN, stubHttp } from '../../test/httpStub';
import { encryptServerList } from './serverListCrypto';
import { flushServerSync, loadPersistedServers, persistServers, SYNC_DELAY_MS } from './serverListSync';

const SYNC_KEY = 'sync-key-of-wren';

const entry = (url: string, name = url): RealmServerEntry => ({
  url,
  name,
  icon: null,
  token: 'realm-token',
  info: null,
  prefs: { muted: false, badgeMode: 'all', mentionScope: 'everyone' },
  realmTrust: unverifiedTrust(),
});

function signInCentral(syncKey = SYNC_KEY) {
  useAuthStore.setState({ token: fakeJwt({ sub: '1', type: 'central' }), syncKey, isAuthenticated: true, user: { id: '1', username: 'wren', accountType: 'central' } });
}

/** The central copy as the service keeps it: whatever was last uploaded. */
function centralCopy(initial: { payload: string; iv: string } | null) {
  let stored = initial;
  const http = stubHttp({
    [`GET ${AUTH_BASE}/api/servers`]: () => stored ?? { payload: null, iv: null },
    [`POST ${AUTH_BASE}/api/servers/sync`]: (call) => {
      stored = call.body as { payload: string; iv: string };
      return { ok: true };
    },
  });
  return { http, current: () => stored };
}

let stop: (() => void) | null = null;
afterEach(() => {
  stop?.();
  vi.useRealTimers();
});

describe('server list of a central account', () => {
  beforeEach(() => signInCentral());

  it('uploads the list encrypted once changes settle, and reads it back with its layout repaired', async () => {
    const central = centralCopy(null);
    stop = central.http.stop;
    vi.useFakeTimers();
    useServerStore.setState({ servers: [entry('https://a.example', 'A')], serverLayout: [{ type: 'server', url: 'https://a.example' }] });
    persistServers();
    useServerStore.setState({ servers: [entry('https://a.example', 'A'), entry('https://b.example', 'B')] });
    persistServers();
    await vi.advanceTimersByTimeAsync(SYNC_DELAY_MS - 1);
    expect(central.http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(() => expect(central.http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(1));
    vi.useRealTimers();
    expect(JSON.stringify(central.current())).not.toContain('a.example');

    useServerStore.setState(initialServerState());
    expect(await loadPersistedServers()).toBe('loaded');
    const { servers, serverLayout } = useServerStore.getState();
    expect(servers.map((server) => server.name)).toEqual(['A', 'B']);
    // B was never placed in the layout: it is appended rather than lost.
    expect(serverLayout).toEqual([
      { type: 'server', url: 'https://a.example' },
      { type: 'server', url: 'https://b.example' },
    ]);
  });

  it('does not let a list it cannot decrypt overwrite the central copy', async () => {
    const otherKeysCopy = await encryptServerList({ servers: [entry('https://kept.example')] }, 'a different sync key');
    const central = centralCopy(otherKeysCopy);
    stop = central.http.stop;
    expect(await loadPersistedServers()).toBe('undecryptable');
    expect(useServerStore.getState().listAvailable).toBe(false);
    expect(useServerStore.getState().servers).toEqual([]);

    vi.useFakeTimers();
    useServerStore.setState({ servers: [entry('https://new.example')] });
    persistServers();
    await vi.advanceTimersByTimeAsync(SYNC_DELAY_MS * 2);
    await flushServerSync();
    expect(central.http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(0);
    expect(central.current()).toEqual(otherKeysCopy);
  });

  it('shows the device copy and holds uploads when the central service cannot be reached', async () => {
    localStorage.setItem('wrenhold_servers', JSON.stringify([entry('https://local.example', 'Local copy')]));
    const http = stubHttp({ [`GET ${AUTH_BASE}/api/servers`]: () => NETWORK_DOWN, [`POST ${AUTH_BASE}/api/servers/sync`]: () => ({ ok: true }) });
    stop = http.stop;
    expect(await loadPersistedServers()).toBe('unreachable');
    expect(useServerStore.getState().servers.map((server) => server.name)).toEqual(['Local copy']);
    vi.useFakeTimers();
    persistServers();
    await vi.advanceTimersByTimeAsync(SYNC_DELAY_MS * 2);
    expect(http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(0);
  });

  it('keeps the device copy when an upload fails', async () => {
    const http = stubHttp({ [`POST ${AUTH_BASE}/api/servers/sync`]: () => NETWORK_DOWN });
    stop = http.stop;
    useServerStore.setState({ servers: [entry('https://a.example', 'A')] });
    persistServers();
    await flushServerSync();
    expect(http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(1);
    expect(JSON.parse(localStorage.getItem('wrenhold_servers')!)[0].name).toBe('A');
  });
});

describe('server list of a local account', () => {
  it('comes from this device only and is never uploaded', async () => {
    useAuthStore.setState({ token: fakeJwt({ id: 3 }), isAuthenticated: true, serverUrl: 'http://localhost:3000', user: { id: '3', username: 'wren', accountType: 'local' } });
    localStorage.setItem('wrenhold_servers', JSON.stringify([entry('http://localhost:3000', 'Home realm')]));
    const http = stubHttp({});
    stop = http.stop;
    expect(await loadPersistedServers()).toBe('local');
    persistServers();
    await flushServerSync();
    expect(useServerStore.getState().servers.map((server) => server.name)).toEqual(['Home realm']);
    expect(http.calls).toEqual([]);
  });
});
