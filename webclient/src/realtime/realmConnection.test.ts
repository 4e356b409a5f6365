import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useThreadStore } from '../stores/threadStore';
import { useUIStore } from '../stores/uiStore';
import { useVoiceStore } from '../stores/voiceStore';
import { LOCAL_KEYS } from '../storage/keys';
import { connectRealm, EXCHANGE_RETRY_MS, SERVER_RESTART_RECONNECT_MS, setActiveRealm, setRealmConnectionOptions } from './realmConnection';
import { saveReconnectRecord } from './reconnectRecord';
import { connectedRealm, REALM, tearDownRealm } from './testing/realmFixture';

const lastStatus = (host: ReturnType<typeof connectedRealm>['host']) => host.setRealmStatus.mock.calls.at(-1);
const flush = () => vi.advanceTimersByTimeAsync(0);

describe('realm connection', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    tearDownRealm();
    vi.useRealTimers();
  });

  it('opens with the realm token, reconnecting until connected, then joins the open channel and thread', () => {
    useThreadStore.getState().setActiveThread({ id: 44 });
    const { socket, host } = connectedRealm({}, false);
    expect(socket.token).toBe('token-1');
    expect(lastStatus(host)).toEqual([REALM, 'reconnecting']);
    expect(useUIStore.getState().connectionStatus).toBe('reconnecting');
    socket.serverSays('connect');
    expect(socket.emitsOf('client:foreground')).toHaveLength(1);
    expect(lastStatus(host)).toEqual([REALM, 'connected']);
    expect(useUIStore.getState().connectionStatus).toBe('connected');
    expect(socket.emitsOf('channel:join')).toEqual(['5']);
    expect(socket.emitsOf('thread:join')).toEqual(['44']);
    expect(socket.emitted.map((e) => e.event)).toEqual(expect.arrayContaining(['voice:rooms:get', 'theater:rooms:get']));
    expect(host.onRealmConnected).toHaveBeenCalledWith(REALM);
    // A reconnect is a new connection on the realm's side: it is told again.
    socket.serverSays('disconnect', 'transport close');
    socket.serverSays('connect');
    expect(socket.emitsOf('client:foreground')).toHaveLength(2);
    expect(socket.emitsOf('channel:join')).toEqual(['5', '5']);
  });

  it.each([
    ['the client closed it', 'io client disconnect', 'idle', 'reconnecting'],
    ['the network dropped', 'transport close', 'disconnected', 'disconnected'],
    ['the realm closed it', 'io server disconnect', 'disconnected', 'disconnected'],
  ])('when %s the realm is %s and the bar %s', (_name, reason, realm, bar) => {
    const { socket, host } = connectedRealm();
    socket.serverSays('disconnect', reason);
    expect(lastStatus(host)).toEqual([REALM, realm]);
    expect(useUIStore.getState().connectionStatus).toBe(bar);
  });

  it('each reconnect attempt shows reconnecting', () => {
    const { socket, host } = connectedRealm();
    socket.serverSays('disconnect', 'transport close');
    socket.managerSays('reconnect_attempt', 1);
    expect(lastStatus(host)).toEqual([REALM, 'reconnecting']);
    expect(useUIStore.getState().connectionStatus).toBe('reconnecting');
  });

  it('a realm restart shows the countdown and calls the realm again after 10 seconds', () => {
    const { socket } = connectedRealm();
    socket.serverSays('disconnect', 'io server disconnect');
    expect(useUIStore.getState().serverRestartPending).toBe(true);
    vi.advanceTimersByTime(SERVER_RESTART_RECONNECT_MS - 1);
    expect(socket.connectCalls).toBe(0);
    vi.advanceTimersByTime(1);
    expect(socket.connectCalls).toBe(1);
    socket.serverSays('connect');
    expect(useUIStore.getState().serverRestartPending).toBe(false);
  });

  it('a kick is no restart: no countdown and no call back', () => {
    const { socket, host } = connectedRealm();
    socket.serverSays('server:kicked', { removeServer: false, message: 'Bye' });
    socket.serverSays('disconnect', 'io server disconnect');
    vi.advanceTimersByTime(SERVER_RESTART_RECONNECT_MS);
    expect(useUIStore.getState().serverRestartPending).toBe(false);
    expect(socket.connectCalls).toBe(0);
    expect(lastStatus(host)).toEqual([REALM, 'disconnected']);
    expect(host.alert).toHaveBeenCalledWith('Bye');
  });

  it('a lost connection saves the voice session as the reconnect record and ends it', () => {
    const { socket } = connectedRealm();
    useVoiceStore.getState().applySession({ channelId: '5', users: [], you: null, startedAt: null, liveUserIds: [] });
    socket.serverSays('disconnect', 'transport close');
    expect(JSON.parse(localStorage.getItem(LOCAL_KEYS.realtimeReconnect)!)).toMatchObject({ kind: 'voice', serverUrl: REALM, channelId: '5', channelName: 'general', userId: 'u1' });
    expect(useVoiceStore.getState().activeChannelId).toBeNull();
  });

  it('an http realm from an https page is never contacted', () => {
    const { registry, host } = connectedRealm();
    registry.forgetAll();
    host.state.tokens['http://plain.test'] = 't';
    const created = registry.origins().length;
    expect(connectRealmFromHttps('http://plain.test')).toBe(false);
    expect(registry.origins().length).toBe(created);
    expect(lastStatus(host)).toEqual(['http://plain.test', 'disconnected']);
  });

  it('a background realm of a central user is told so and its events stay out of the shown stores', () => {
    const { sockets, host } = connectedRealm({ user: { id: 'c1', username: 'wren', centralAccount: true }, tokens: { [REALM]: 'a', 'http://other.test': 'b' } });
    connectRealm('http://other.test');
    const other = sockets[1];
    other.serverSays('connect');
    expect(other.emitsOf('client:background')).toHaveLength(1);
    expect(other.emitsOf('client:foreground')).toHaveLength(0);
    other.serverSays('channel:list', [{ id: 1, name: 'elsewhere', type: 'basic', position: 0 }]);
    other.serverSays('message:new', { id: 9, channel_id: 5, user_id: 'x', content: 'hi @wren', created_at: 1 });
    expect(host.onBackgroundMessage).toHaveBeenCalledWith('http://other.test', expect.objectContaining({ id: 9 }), { unread: true, mentioned: true });
    expect(other.emitsOf('channel:join')).toEqual([]);
    host.state.activeRealm = 'http://other.test';
    setActiveRealm('http://other.test');
    expect(sockets[0].emitsOf('client:background')).toHaveLength(1);
  });

  it('rejoins the recorded voice channel after connecting and prompts when that did not work', () => {
    saveReconnectRecord({ kind: 'voice', serverUrl: REALM, channelId: '5', channelName: 'general', userId: 'u1' });
    const { host } = connectedRealm();
    expect(host.rejoin).toHaveBeenCalledWith('voice', REALM, '5');
    vi.advanceTimersByTime(10_000);
    expect(useUIStore.getState().realtimeReconnectPrompt).toEqual({ kind: 'voice', serverUrl: REALM, channelId: '5', channelName: 'general' });
  });

  it.each([
    { name: 'a voice session in this realm is moved onto the new connection', realm: REALM, resumed: true },
    { name: 'a voice session in another realm is left alone', realm: 'http://other.test', resumed: false },
    { name: 'no voice session: nothing is joined', realm: null, resumed: false },
  ])('$name', async ({ realm, resumed }) => {
    if (realm) useVoiceStore.setState({ activeChannelId: '9', voiceServerUrl: realm, selfMuted: true, selfDeafened: false, users: { u1: { id: 'u1' } } });
    const { socket } = connectedRealm({}, false);
    socket.ackAnswers.set('voice:join', { ok: true, channelId: '9', users: [{ id: 'u1' }, { id: 'u2', username: 'wren' }], you: { id: 'u1' }, startedAt: 1, liveUserIds: [] });
    socket.serverSays('connect');
    await flush();
    expect(socket.emitsOf('voice:join')).toEqual(resumed ? [{ channelId: '9', muted: true, deafened: false }] : []);
    if (resumed) expect(Object.keys(useVoiceStore.getState().users).sort()).toEqual(['u1', 'u2']);
  });

  it('a reconnect record 16 minutes old is discarded and nothing is rejoined', () => {
    saveReconnectRecord({ kind: 'voice', serverUrl: REALM, channelId: '5', channelName: 'general', userId: 'u1' }, Date.now() - 16 * 60_000);
    const { host } = connectedRealm();
    vi.advanceTimersByTime(10_000);
    expect(host.rejoin).not.toHaveBeenCalled();
    expect(useUIStore.getState().realtimeReconnectPrompt).toBeNull();
    expect(localStorage.getItem(LOCAL_KEYS.realtimeReconnect)).toBeNull();
  });

  describe('refused handshake token', () => {
    const central = { user: { id: 'c1', username: 'wren', centralAccount: true } };

    it('for a central user: one fresh exchange, then the socket tries again with the new token', async () => {
      const { socket, host } = connectedRealm(central, false);
      host.exchangeCentralToken.mockResolvedValue({ ok: true, token: 'fresh' });
      socket.serverSays('connect_error', new Error('Invalid token'));
      await flush();
      expect(host.exchangeCentralToken).toHaveBeenCalledTimes(1);
      expect(host.storeRealmToken).toHaveBeenCalledWith(REALM, 'fresh');
      expect(socket.token).toBe('fresh');
      expect(socket.connectCalls).toBe(1);
      expect(host.removeRealm).not.toHaveBeenCalled();
      // Refused again right away: no exchange loop and the realm stays.
      socket.serverSays('connect_error', new Error('Invalid token'));
      await flush();
      expect(host.exchangeCentralToken).toHaveBeenCalledTimes(1);
      expect(host.removeRealm).not.toHaveBeenCalled();
      // After a good connection, a later refusal may exchange again.
      socket.serverSays('connect');
      socket.serverSays('connect_error', new Error('No token'));
      await flush();
      expect(host.exchangeCentralToken).toHaveBeenCalledTimes(2);
    });

    it.each([
      ['the exchange says removed', { ok: false, reason: 'removed' }, true],
      ['the exchange says banned', { ok: false, reason: 'banned' }, true],
      ['the exchange fails otherwise', { ok: false, reason: 'failed' }, false],
    ] as const)('for a central user when %s the realm is removed: %s', async (_name, answer, removed) => {
      saveReconnectRecord({ kind: 'voice', serverUrl: REALM, channelId: '5', channelName: 'general', userId: 'c1' });
      const { socket, host } = connectedRealm(central, false);
      host.exchangeCentralToken.mockResolvedValue(answer);
      socket.serverSays('connect_error', new Error('Invalid token'));
      await flush();
      expect(host.removeRealm.mock.calls.length > 0).toBe(removed);
      expect(localStorage.getItem(LOCAL_KEYS.realtimeReconnect) === null).toBe(removed);
      expect(host.signOut).not.toHaveBeenCalled();
    });

    it('for a central user whose exchange got no answer: the realm is tried again later, and a refusal then exchanges again', async () => {
      const { socket, host } = connectedRealm(central, false);
      socket.serverSays('connect_error', new Error('Invalid token'));
      await flush();
      expect(host.exchangeCentralToken).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(EXCHANGE_RETRY_MS - 1);
      expect(socket.connectCalls).toBe(0);
      vi.advanceTimersByTime(1);
      expect(socket.connectCalls).toBe(1);
      socket.serverSays('connect_error', new Error('Invalid token'));
      await flush();
      expect(host.exchangeCentralToken).toHaveBeenCalledTimes(2);
      expect(host.removeRealm).not.toHaveBeenCalled();
    });

    it.each([
      ['the exchange gave a token', { ok: true, token: 'fresh' }],
      ['the realm removed the user', { ok: false, reason: 'removed' }],
    ] as const)('for a central user no later try when %s', async (_name, answer) => {
      const { socket, host } = connectedRealm(central, false);
      host.exchangeCentralToken.mockResolvedValue(answer);
      socket.serverSays('connect_error', new Error('Invalid token'));
      await flush();
      const calls = socket.connectCalls;
      vi.advanceTimersByTime(EXCHANGE_RETRY_MS);
      expect(socket.connectCalls).toBe(calls);
    });

    it.each(['Removed from server', 'Banned from server'])('for a central user "%s" removes the realm without an exchange', async (message) => {
      const { socket, host } = connectedRealm(central, false);
      socket.serverSays('connect_error', new Error(message));
      await flush();
      expect(host.exchangeCentralToken).not.toHaveBeenCalled();
      expect(host.removeRealm).toHaveBeenCalledWith(REALM);
    });

    it.each(['Invalid token', 'No token', 'Removed from server', 'Banned from server'])('for a local user "%s" signs out', async (message) => {
      const { socket, host } = connectedRealm({}, false);
      socket.serverSays('connect_error', new Error(message));
      await flush();
      expect(host.signOut).toHaveBeenCalledTimes(1);
      expect(host.exchangeCentralToken).not.toHaveBeenCalled();
    });

    it('another connect error only shows the realm disconnected', async () => {
      const { socket, host } = connectedRealm(central, false);
      socket.serverSays('connect_error', new Error('websocket error'));
      await flush();
      expect(lastStatus(host)).toEqual([REALM, 'disconnected']);
      expect(host.exchangeCentralToken).not.toHaveBeenCalled();
      expect(host.removeRealm).not.toHaveBeenCalled();
      expect(host.signOut).not.toHaveBeenCalled();
    });
  });
});

function connectRealmFromHttps(url: string): boolean {
  setRealmConnectionOptions({ pageIsSecure: () => true });
  try {
    return connectRealm(url);
  } finally {
    setRealmConnectionOptions({ pageIsSecure: () => false });
  }
}
