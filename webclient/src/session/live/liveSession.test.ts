import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { setRealmConnectionOptions } from '../../realtime';
import { installFakeSockets, type FakeSocket } from '../../realtime/testing/fakeSocket';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useMemberStore } from '../../stores/memberStore';
import { useThreadStore } from '../../stores/threadStore';
import { useServerStore } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { fakeJwt, status, stubHttp, type StubHandler } from '../../test/httpStub';
import { realmEntry, signInCentral } from '../../test/signedIn';
import { logout } from '../signOut';
import { goHome, switchServer } from '../servers/switchServer';
import { markCentralRealmsReady } from './centralRealmsReady';
import { startLiveSession } from './liveSession';

const LOCAL_REALM = 'http://realm.test';
const A = 'http://a.test';
const B = 'http://b.test';

const entry = (url: string, token: string) => realmEntry(url, { token });

function realmAnswers(url: string, userId: number, extra: Record<string, StubHandler> = {}): Record<string, StubHandler> {
  return {
    [`GET ${url}/api/users`]: () => [{ id: userId, username: 'wren' }, { id: 99, username: 'robin' }],
    [`GET ${url}/api/auth/me`]: () => ({ token: `renewed-${url}`, user: { id: userId, username: 'wren', role: 'member' } }),
    [`GET ${url}/api/bots/commands`]: () => [],
    [`GET ${url}/api/server`]: () => ({ name: url }),
    [`GET ${url}/api/server/identity`]: () => ({ realmInstanceId: `realm-${url}`, realmKeyFingerprint: 'f1' }),
    [`GET ${url}/api/channels`]: () => [{ id: 1, name: 'general', type: 'text', position: 0 }],
    [`GET ${url}/api/categories`]: () => [],
    [`PATCH ${url}/api/profile/me`]: () => ({}),
    ...extra,
  };
}

/** Lets the stubbed requests and their follow-ups run. */
async function flush(): Promise<void> {
  for (let round = 0; round < 5; round += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}

let stopLive: () => void = () => undefined;
let stopHttp: () => void = () => undefined;
let sockets: FakeSocket[] = [];
const socketOf = (origin: string) => sockets.filter((socket) => socket.origin === origin).at(-1);

beforeEach(() => {
  sockets = installFakeSockets().sockets;
  setRealmConnectionOptions({ log: vi.fn(), playSound: vi.fn(), pageIsSecure: () => false, windowAttended: () => true });
});

afterEach(() => {
  stopLive();
  stopHttp();
});

function start(handlers: Record<string, StubHandler>) {
  const http = stubHttp(handlers);
  stopHttp = http.stop;
  stopLive = startLiveSession();
  return http;
}

describe('a local account', () => {
  const signIn = () => {
    useAuthStore.setState({ isAuthenticated: true, token: 'local-jwt', serverUrl: LOCAL_REALM, user: { id: '4', username: 'wren', accountType: 'local' } });
    useServerStore.getState().setActiveServerUrl(LOCAL_REALM);
  };

  it('opens its realm at sign-in, fills the members and takes the renewed token; sign-out closes it', async () => {
    start(realmAnswers(LOCAL_REALM, 4));
    expect(sockets).toHaveLength(0);
    signIn();
    const socket = socketOf(LOCAL_REALM)!;
    expect(socket.token).toBe('local-jwt');
    expect(useServerStore.getState().serverStatus[LOCAL_REALM]).toBe('reconnecting');
    socket.serverSays('connect');
    await flush();
    expect(useServerStore.getState().serverStatus[LOCAL_REALM]).toBe('connected');
    expect(useUIStore.getState().connectionStatus).toBe('connected');
    expect(useMemberStore.getState().members.map((member) => member.id)).toEqual([4, 99]);
    expect(useAuthStore.getState().token).toBe(`renewed-${LOCAL_REALM}`);
    // The live socket keeps its handshake and carries the renewed token into its next one.
    expect(sockets).toHaveLength(1);
    expect(socket.token).toBe(`renewed-${LOCAL_REALM}`);

    logout();
    expect(socket.disconnectCalls).toBe(1);
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(useUIStore.getState().connectionStatus).toBe('disconnected');
  });

  it('a refused token at the handshake signs the user out', async () => {
    start(realmAnswers(LOCAL_REALM, 4));
    signIn();
    socketOf(LOCAL_REALM)!.serverSays('connect_error', new Error('Invalid token'));
    await flush();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it('a newly active channel is joined on the live socket', async () => {
    start(realmAnswers(LOCAL_REALM, 4));
    signIn();
    const socket = socketOf(LOCAL_REALM)!;
    socket.serverSays('connect');
    useChannelStore.getState().setActiveChannelId('8');
    await flush();
    expect(socket.emitsOf('channel:join')).toEqual(['8']);
  });

  it('joins the open thread when the socket connects and on every change, once each', async () => {
    start(realmAnswers(LOCAL_REALM, 4));
    signIn();
    const socket = socketOf(LOCAL_REALM)!;
    useThreadStore.getState().setActiveThread({ id: 3, channel_id: 8, name: 'plans' }, LOCAL_REALM);
    await flush();
    expect(socket.emitsOf('thread:join')).toEqual([]);
    socket.serverSays('connect');
    useThreadStore.getState().setActiveThread({ id: 4, channel_id: 8, name: 'later' }, LOCAL_REALM);
    await flush();
    expect(socket.emitsOf('thread:join')).toEqual(['3', '4']);
  });
  it('tells the realm when the window is hidden and shown again', () => {
    start(realmAnswers(LOCAL_REALM, 4));
    signIn();
    const socket = socketOf(LOCAL_REALM)!;
    socket.serverSays('connect');
    const visibility = vi.spyOn(document, 'visibilityState', 'get');
    try {
      visibility.mockReturnValue('hidden');
      document.dispatchEvent(new Event('visibilitychange'));
      expect(socket.emitted.at(-1)?.event).toBe('client:background');
      visibility.mockReturnValue('visible');
      document.dispatchEvent(new Event('visibilitychange'));
      expect(socket.emitted.at(-1)?.event).toBe('client:foreground');
    } finally {
      visibility.mockRestore();
    }
  });
});

describe('a central account', () => {
  const CENTRAL_TOKEN = fakeJwt({ sub: 'c1', username: 'wren', type: 'central' });
  const signIn = () => {
    // The list is in place before the account: the live session reacts to the sign-in.
    useServerStore.setState({ servers: [entry(A, 'token-a'), entry(B, 'token-b')] });
    signInCentral({ token: CENTRAL_TOKEN, syncKey: 'sync', user: { id: 'c1' } });
  };

  it('opens the central socket at once and the realms once the list is ready', () => {
    start({ ...realmAnswers(A, 7), ...realmAnswers(B, 8) });
    signIn();
    expect(socketOf(AUTH_BASE)?.token).toBe(CENTRAL_TOKEN);
    expect(socketOf(A)).toBeUndefined();
    markCentralRealmsReady();
    expect(socketOf(A)?.token).toBe('token-a');
    expect(socketOf(B)?.token).toBe('token-b');
  });

  it('a renewed central token is kept by the central socket for its next handshake', () => {
    start({});
    signIn();
    const central = socketOf(AUTH_BASE)!;
    central.serverSays('connect');
    const renewed = fakeJwt({ sub: 'c1', username: 'wren', type: 'central', exp: 9_999_999_999 });
    useAuthStore.getState().patch({ token: renewed });
    expect(sockets.filter((socket) => socket.origin === AUTH_BASE)).toHaveLength(1);
    expect(central.token).toBe(renewed);
  });

  it('switching realms brings the shown one to the foreground and leaves the other open in the background', async () => {
    start({ ...realmAnswers(A, 7), ...realmAnswers(B, 8) });
    signIn();
    markCentralRealmsReady();
    await switchServer(A);
    const a = socketOf(A)!;
    const b = socketOf(B)!;
    a.serverSays('connect');
    b.serverSays('connect');
    expect(a.emitsOf('client:foreground')).toHaveLength(1);
    expect(b.emitsOf('client:background')).toHaveLength(1);

    await switchServer(B);
    expect(b.emitsOf('client:foreground')).toHaveLength(1);
    expect(a.emitsOf('client:background')).toHaveLength(1);
    expect(a.disconnectCalls).toBe(0);

    goHome();
    expect(b.emitsOf('client:background')).toHaveLength(2);
  });

  it('a message in the background realm is counted in that realm, not in the one shown', async () => {
    start({ ...realmAnswers(A, 7), ...realmAnswers(B, 8) });
    signIn();
    markCentralRealmsReady();
    await switchServer(A);
    const b = socketOf(B)!;
    b.serverSays('connect');
    await flush();
    b.serverSays('message:new', { id: 50, channel_id: 3, user_id: 99, content: 'hello @wren', created_at: 100 });
    b.serverSays('message:new', { id: 51, channel_id: 3, user_id: 8, content: 'my own', created_at: 101 });
    const kept = useServerStore.getState().snapshots[B] as { channels: { unread: Record<string, number>; mentions: Record<string, number> } };
    expect(kept.channels.unread).toEqual({ '3': 1 });
    expect(kept.channels.mentions).toEqual({ '3': 1 });
    expect(useChannelStore.getState().unread).toEqual({});
  });

  it.each([
    ['a stale token: a fresh exchange, the realm stays and connects again', status(200), false, 'fresh-a'],
    ['the realm says the user was removed', status(403, { error: 'You were removed from this server.' }), true, null],
    ['the realm says the user is banned', status(403, { error: 'Banned from server' }), true, null],
    ['the exchange cannot reach the realm', status(502, { error: 'Bad gateway' }), false, 'token-a'],
  ])('a refused handshake token, %s', async (_name, exchange, removed, token) => {
    start({
      ...realmAnswers(A, 7, {
        [`POST ${A}/api/auth/central`]: () => (exchange.status === 200 ? { token: 'fresh-a', user: { id: 7 } } : exchange),
      }),
    });
    signIn();
    markCentralRealmsReady();
    const socket = socketOf(A)!;
    socket.serverSays('connect_error', new Error('Invalid token'));
    // The realm's identity is read before the exchange.
    await flush();
    await flush();
    await flush();
    await flush();
    expect(useServerStore.getState().servers.some((server) => server.url === A)).toBe(!removed);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
    if (removed) expect(socket.disconnectCalls).toBe(1);
    else expect(socket.token).toBe(token);
  });

  it('a realm removed from the list has its socket closed; sign-out closes the rest', () => {
    start({ ...realmAnswers(A, 7), ...realmAnswers(B, 8) });
    signIn();
    markCentralRealmsReady();
    useServerStore.setState({ servers: [entry(B, 'token-b')] });
    expect(socketOf(A)!.disconnectCalls).toBe(1);
    expect(socketOf(B)!.disconnectCalls).toBe(0);
    logout();
    expect(socketOf(B)!.disconnectCalls).toBe(1);
    expect(socketOf(AUTH_BASE)!.disconnectCalls).toBe(1);
  });
});
