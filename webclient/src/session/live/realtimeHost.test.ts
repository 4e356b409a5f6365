import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../stores/authStore';
import { unverifiedTrust, useServerStore } from '../../stores/serverStore';
import { stubHttp } from '../../test/httpStub';
import { realmEntry as entry, signInCentral as signInCentralWith } from '../../test/signedIn';
import { exchangeRefusal, createRealtimeHost } from './realtimeHost';
import { logout } from '../signOut';
import { useDMStore } from '../../stores/dmStore';
import { useCallStore } from '../../stores/callStore';
import { useNotificationStore } from '../../stores/notificationStore';

const A = 'http://a.test';
const B = 'http://b.test';

const newHost = () => createRealtimeHost({ removeRealm: vi.fn(), signOut: vi.fn() }, vi.fn());

function signInCentral(active: string | null = A) {
  signInCentralWith({ user: { id: 'c1', serverUserId: 7 }, servers: { servers: [entry(A), entry(B)], activeServerUrl: active } });
}

let stopHttp: () => void = () => undefined;
afterEach(() => stopHttp());

describe('how a refused token exchange reads', () => {
  it.each([
    [403, 'You were removed from this server.', 'removed'],
    [403, 'Removed from server', 'removed'],
    [403, 'Banned from server', 'banned'],
    [403, 'Server your attempting to connect to is Decentralized Only, login/register directly with that server.', 'failed'],
    [401, 'Banned from server', 'failed'],
    [500, 'Removed from server', 'failed'],
    [null, null, 'failed'],
    [403, null, 'failed'],
  ] as const)('%s "%s" is %s', (status, error, reason) => {
    expect(exchangeRefusal(status, error)).toEqual({ ok: false, reason });
  });
});

describe('the session seen by the realtime layer', () => {
  it.each([
    ['a central account on its shown realm', 'central', A, A, 't', '7'],
    ['a central account on a realm in the background', 'central', A, B, 't', null],
    ['a local account', 'local', null, 'http://own.test', 'local-token', '4'],
    ['a local account asked about another realm', 'local', null, A, null, '4'],
  ] as const)('%s: token and own id', (_name, kind, active, url, token, realmUserId) => {
    if (kind === 'central') signInCentral(active);
    else useAuthStore.setState({ isAuthenticated: true, token: 'local-token', serverUrl: 'http://own.test', user: { id: '4', username: 'wren', accountType: 'local' } });
    const host = newHost();
    expect(host.realmToken(url)).toBe(token === 't' ? `token-${url}` : token);
    expect(host.realmUserId(url)).toBe(realmUserId);
  });

  it('learns its own id on a background realm from that realm', async () => {
    signInCentral(A);
    const http = stubHttp({
      [`GET ${B}/api/auth/me`]: () => ({ token: 'renewed-b', user: { id: 31, role: 'member' } }),
      [`GET ${B}/api/users`]: () => [],
      [`GET ${B}/api/bots/commands`]: () => [{ name: 'roll' }],
    });
    stopHttp = http.stop;
    const host = newHost();
    host.onRealmConnected(B);
    await vi.waitFor(() => expect(host.realmUserId(B)).toBe('31'));
    expect(useServerStore.getState().servers.find((server) => server.url === B)?.token).toBe('renewed-b');
    // The shown realm's user fields are not overwritten by another realm's answer.
    expect(useAuthStore.getState().user?.serverUserId).toBe(7);
  });

  it.each([
    ['the realm has no alias', {}, 'everyone', { alias: null, scope: 'everyone' }],
    ['the realm renamed the everyone mention', { mentionAlias: 'all' }, 'everyone', { alias: 'all', scope: 'everyone' }],
    ['the user narrowed the scope', { mentionAlias: '@here' }, 'mentions', { alias: '@here', scope: 'mentions' }],
    ['a blank alias', { mentionAlias: '  ' }, 'everyone', { alias: null, scope: 'everyone' }],
  ])('mention settings when %s', (_name, info, mentionScope, settings) => {
    signInCentralWith({ user: { id: 'c1' }, servers: { servers: [entry(A, { info, prefs: { muted: false, badgeMode: 'all', mentionScope } })], activeServerUrl: A } });
    expect(newHost().mentionSettings(A)).toEqual(settings);
  });

  it('merges server:info into the realm entry and the shown realm, keeping what the event left out', () => {
    signInCentral(A);
    useAuthStore.getState().patch({ serverInfo: { name: A, registrationOpen: true } });
    useServerStore.getState().updateServer(A, { info: { name: A, registrationOpen: true } });
    newHost().onServerInfo(A, { name: 'Renamed', serverIcon: '/uploads/icon.png' });
    const updated = useServerStore.getState().servers.find((server) => server.url === A)!;
    expect(updated).toMatchObject({ name: 'Renamed', icon: `${A}/uploads/icon.png`, info: { name: 'Renamed', registrationOpen: true } });
    expect(useAuthStore.getState().serverInfo).toEqual({ name: 'Renamed', registrationOpen: true, serverIcon: '/uploads/icon.png' });
  });

  it('marks a channel read on its own realm with that realm token, and on the central read stream', async () => {
    signInCentral(A);
    const http = stubHttp({ [`PATCH ${B}/api/channels/12/prefs`]: () => ({}), 'POST /api/notifications/read-stream': () => ({}) });
    stopHttp = http.stop;
    newHost().markChannelRead(B, '12', 1_700_000_000);
    await vi.waitFor(() => expect(http.calls).toHaveLength(2));
    expect(http.calls[0]).toMatchObject({ body: { lastReadAt: 1_700_000_000 }, authorization: `Bearer token-${B}` });
    expect(http.calls[1]).toMatchObject({ body: { streamKind: 'server', streamId: B, subsourceId: '12' } });
  });
});

describe('exchanging the central token after a refused realm handshake', () => {
  const APPROVED = { realmInstanceId: 'realm-a', realmKeyFingerprint: 'aa' };
  const OTHER = { realmInstanceId: 'impostor', realmKeyFingerprint: 'ff' };

  it.each([
    ['the approved identity', APPROVED, true, { ok: true, token: 'fresh' }, 'trusted'],
    ['another identity', OTHER, false, { ok: false, reason: 'untrusted' }, 'changed'],
    ['no identity at all', null, false, { ok: false, reason: 'failed' }, 'trusted'],
  ] as const)('a realm answering with %s', async (_label, identity, tokenSent, result, trustAfter) => {
    signInCentralWith({ token: 'central-token', user: { id: 'c1' }, servers: { servers: [entry(A, { realmTrust: { ...unverifiedTrust(), state: 'trusted', approvedIdentity: APPROVED, seenIdentity: APPROVED } })] } });
    const http = stubHttp({
      [`GET ${A}/api/server/identity`]: () => identity ?? { error: 'none' },
      [`POST ${A}/api/auth/central`]: () => ({ token: 'fresh', user: { id: 9 } }),
    });
    stopHttp = http.stop;
    expect(await newHost().exchangeCentralToken(A)).toEqual(result);
    const sentToken = http.calls.some((call) => JSON.stringify(call.body ?? '').includes('central-token'));
    expect(sentToken).toBe(tokenSent);
    expect(useServerStore.getState().servers[0].realmTrust.state).toBe(trustAfter);
  });
});

describe('what a sign-out leaves for the next account', () => {
  it('forgets the realm user ids it learnt', async () => {
    signInCentral(A);
    const http = stubHttp({ [`GET ${B}/api/auth/me`]: () => ({ user: { id: 31 } }), [`GET ${B}/api/users`]: () => [] });
    stopHttp = http.stop;
    const host = newHost();
    host.onRealmConnected(B);
    await vi.waitFor(() => expect(host.realmUserId(B)).toBe('31'));
    logout();
    signInCentralWith({ token: 'central-2', user: { id: 'c2', username: 'robin' }, servers: { servers: [entry(B)] } });
    expect(host.realmUserId(B)).toBeNull();
  });

  it.each([
    ['direct messages', () => useDMStore.setState({ conversations: [{ id: 'x' } as never], deliveredIds: ['m1'] }), () => useDMStore.getState().conversations.length + useDMStore.getState().deliveredIds.length],
    ['the call', () => useCallStore.setState({ phase: 'active' as never, callId: 'c' }), () => (useCallStore.getState().callId ? 1 : 0)],
    ['notifications', () => useNotificationStore.setState({ notifications: [{ id: 'n1' } as never] }), () => useNotificationStore.getState().notifications.length],
  ])('empties %s', (_label, fill, held) => {
    signInCentral(A);
    fill();
    expect(held()).toBeGreaterThan(0);
    logout();
    expect(held()).toBe(0);
  });
});
