import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { useAuthStore } from '../../stores/authStore';
import { initialServerState, unverifiedTrust, useServerStore, type RealmServerEntry } from '../../stores/serverStore';
import { fakeJwt, NETWORK_DOWN, status, stubHttp } from '../../test/httpStub';
import { encryptServerList } from './serverListCrypto';
import { newServerEntry, parseServerList } from './serverEntry';
import { flushServerSync, loadPersistedServers, persistServers, SYNC_DELAY_MS, SYNC_RETRY_MS } from './serverListSync';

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

function signInCentral(syncKey = SYNC_KEY, id = '1') {
  useAuthStore.setState({ token: fakeJwt({ sub: id, type: 'central' }), syncKey, isAuthenticated: true, user: { id, username: `user${id}`, accountType: 'central' } });
  // The list in memory is this account's (as after its own list was read).
  if (useServerStore.getState().listOwner === null) useServerStore.setState({ listOwner: id });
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
    localStorage.setItem('wrenhold_servers.1', JSON.stringify([entry('https://local.example', 'Local copy')]));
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
    expect(JSON.parse(localStorage.getItem('wrenhold_servers.1')!)[0].name).toBe('A');
  });
});

describe('upload of a large server list', () => {
  beforeEach(() => signInCentral());

  it('uploads a list far above the call-stack limit of a one-shot encoding, and reads it back', async () => {
    const central = centralCopy(null);
    stop = central.http.stop;
    const many = Array.from({ length: 400 }, (_, index) => entry(`https://realm${index}.example`, `Realm ${index} ${'n'.repeat(600)}`));
    useServerStore.setState({ servers: many });
    persistServers();
    await flushServerSync();
    expect(central.http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(1);
    expect(central.current()!.payload.length).toBeGreaterThan(200_000);
    expect(useServerStore.getState().listSyncFailed).toBe(false);
    useServerStore.setState({ servers: [] });
    expect(await loadPersistedServers()).toBe('loaded');
    expect(useServerStore.getState().servers).toHaveLength(400);
  });

  it('keeps only the listed fields of a verbose realm info, whether joined now or read from a stored list', () => {
    const verbose = { name: 'Verbose', mentionAlias: '@all', welcomeBoardEnabled: true, rules: 'r'.repeat(300_000), description: 'd'.repeat(50_000), nested: { big: 'x'.repeat(10_000) } };
    const listed = { name: 'Verbose', mentionAlias: '@all', welcomeBoardEnabled: true, description: 'd'.repeat(1_024) };
    expect(newServerEntry('https://verbose.example', verbose, 'token').info).toEqual(listed);
    expect(parseServerList([{ ...entry('https://verbose.example'), info: verbose }]).servers[0].info).toEqual(listed);
  });

  it('shows a failed upload and tries again until it goes through', async () => {
    let refuse = true;
    const http = stubHttp({ [`POST ${AUTH_BASE}/api/servers/sync`]: () => (refuse ? status(502, { error: 'bad gateway' }) : { ok: true }) });
    stop = http.stop;
    vi.useFakeTimers();
    useServerStore.setState({ servers: [entry('https://a.example', 'A')] });
    persistServers();
    await vi.advanceTimersByTimeAsync(SYNC_DELAY_MS);
    await vi.waitFor(() => expect(useServerStore.getState().listSyncFailed).toBe(true));
    refuse = false;
    await vi.advanceTimersByTimeAsync(SYNC_RETRY_MS);
    await vi.waitFor(() => expect(useServerStore.getState().listSyncFailed).toBe(false));
    expect(http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(2);
  });
});

describe('server list when another central account signs in', () => {
  // The first account's list, with its realm tokens, stays in memory after its session expired.
  function leftByFirstAccount() {
    const old = { ...entry('https://old.example', 'Old account realm'), token: 'first-account-realm-token' };
    useServerStore.setState({ servers: [old], serverLayout: [{ type: 'server', url: old.url }], listOwner: '1' });
    localStorage.setItem('wrenhold_servers', JSON.stringify([old]));
    localStorage.setItem('wrenhold_servers.1', JSON.stringify([old]));
    useAuthStore.setState({ token: null, syncKey: null, isAuthenticated: false, user: null });
  }

  it.each([
    ['no answer', () => NETWORK_DOWN],
    ['an error answer', () => status(500, { error: 'boom' })],
    ['a refused token', () => status(401, { error: 'invalid token' })],
  ])('starts the new account empty when its list request gets %s, and uploads nothing', async (_label, answer) => {
    leftByFirstAccount();
    const http = stubHttp({ [`GET ${AUTH_BASE}/api/servers`]: answer, [`POST ${AUTH_BASE}/api/servers/sync`]: () => ({ ok: true }) });
    stop = http.stop;
    signInCentral('second-sync-key', '2');
    expect(await loadPersistedServers()).toBe('unreachable');
    expect(useServerStore.getState().servers).toEqual([]);
    expect(JSON.stringify(useServerStore.getState())).not.toContain('first-account-realm-token');
    vi.useFakeTimers();
    useServerStore.setState({ servers: [entry('https://new.example')] });
    persistServers();
    await vi.advanceTimersByTimeAsync(SYNC_DELAY_MS * 2);
    await flushServerSync();
    expect(http.count(`POST ${AUTH_BASE}/api/servers/sync`)).toBe(0);
    // The unkeyed copy of an older build is gone; the first account keeps its own.
    expect(localStorage.getItem('wrenhold_servers')).toBeNull();
    expect(localStorage.getItem('wrenhold_servers.1')).toContain('Old account realm');
  });

  it('starts the new account from its central copy, never mixed with the old list', async () => {
    leftByFirstAccount();
    const central = centralCopy(await encryptServerList({ servers: [entry('https://mine.example', 'Mine')] }, 'second-sync-key'));
    stop = central.http.stop;
    signInCentral('second-sync-key', '2');
    expect(await loadPersistedServers()).toBe('loaded');
    expect(useServerStore.getState().servers.map((server) => server.name)).toEqual(['Mine']);
    expect(localStorage.getItem('wrenhold_servers.2')).toContain('Mine');
  });

  it('gives the same account back its list after its session expired', async () => {
    leftByFirstAccount();
    const http = stubHttp({ [`GET ${AUTH_BASE}/api/servers`]: () => NETWORK_DOWN });
    stop = http.stop;
    signInCentral(SYNC_KEY, '1');
    expect(await loadPersistedServers()).toBe('unreachable');
    expect(useServerStore.getState().servers.map((server) => server.name)).toEqual(['Old account realm']);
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
