// A socket and session host for tests: the realtime layer runs against these exactly as
// against Socket.IO and the session stores, and the test plays the realm's side.
import { vi } from 'vitest';
import type { RealtimeHost, RealtimeUser } from '../host';
import { createSocketRegistry, replaceSocketRegistryForTest, type SocketRegistry } from '../registry';
import type { AckResult, RealtimeSocket, SocketListener } from '../socketClient';

export class FakeSocket implements RealtimeSocket {
  connected = false;
  token: string;
  readonly emitted: Array<{ event: string; payload: unknown }> = [];
  readonly ackAnswers = new Map<string, unknown>();
  connectCalls = 0;
  disconnectCalls = 0;
  private listeners = new Map<string, SocketListener[]>();
  private managerListeners = new Map<string, SocketListener[]>();

  constructor(
    readonly origin: string,
    token: string,
  ) {
    this.token = token;
  }

  on(event: string, listener: SocketListener): void {
    this.listeners.set(event, [...(this.listeners.get(event) ?? []), listener]);
  }
  off(event: string, listener?: SocketListener): void {
    this.listeners.set(event, listener ? (this.listeners.get(event) ?? []).filter((l) => l !== listener) : []);
  }
  onManager(event: string, listener: SocketListener): void {
    this.managerListeners.set(event, [...(this.managerListeners.get(event) ?? []), listener]);
  }
  emit(event: string, ...args: unknown[]): void {
    this.emitted.push({ event, payload: args[0] });
  }
  emitWithAck(event: string, payload: unknown): Promise<AckResult> {
    this.emitted.push({ event, payload });
    return Promise.resolve(this.ackAnswers.has(event) ? { ok: true, answer: this.ackAnswers.get(event) } : { ok: false, error: 'operation has timed out' });
  }
  setAuthToken(token: string): void {
    this.token = token;
  }
  connect(): void {
    this.connectCalls += 1;
  }
  disconnect(): void {
    this.disconnectCalls += 1;
    if (this.connected) this.serverSays('disconnect', 'io client disconnect');
    this.connected = false;
  }

  /** The realm (or the connection) raises an event. */
  serverSays(event: string, ...args: unknown[]): void {
    if (event === 'connect') this.connected = true;
    if (event === 'disconnect') this.connected = false;
    (this.listeners.get(event) ?? []).forEach((listener) => listener(...args));
  }
  managerSays(event: string, ...args: unknown[]): void {
    (this.managerListeners.get(event) ?? []).forEach((listener) => listener(...args));
  }
  emitsOf(event: string): unknown[] {
    return this.emitted.filter((e) => e.event === event).map((e) => e.payload);
  }
}

/** Installs a registry whose sockets are fakes; returns it and the sockets it made. */
export function installFakeSockets(): { registry: SocketRegistry; sockets: FakeSocket[] } {
  const sockets: FakeSocket[] = [];
  const registry = createSocketRegistry((origin, token) => {
    const socket = new FakeSocket(origin, token);
    sockets.push(socket);
    return socket;
  });
  replaceSocketRegistryForTest(registry);
  return { registry, sockets };
}

export interface FakeHostState {
  user: RealtimeUser | null;
  realmUserId: string | null;
  tokens: Record<string, string>;
  activeRealm: string | null;
  joined: string[];
  mentionAlias: string | null;
  mentionScope: string;
}

export function createFakeHost(initial: Partial<FakeHostState> = {}) {
  const state: FakeHostState = {
    user: { id: 'u1', username: 'wren', centralAccount: false },
    realmUserId: 'u1',
    tokens: { 'http://realm.test': 'token-1' },
    activeRealm: 'http://realm.test',
    joined: ['http://realm.test'],
    mentionAlias: null,
    mentionScope: 'everyone',
    ...initial,
  };
  const host = {
    state,
    currentUser: () => state.user,
    realmUserId: () => state.realmUserId,
    realmToken: (url: string) => state.tokens[url] ?? null,
    centralToken: () => 'central-token',
    activeRealmUrl: () => state.activeRealm,
    joinedRealmUrls: () => state.joined,
    setRealmStatus: vi.fn(),
    exchangeCentralToken: vi.fn<RealtimeHost['exchangeCentralToken']>(async () => ({ ok: false as const, reason: 'failed' as const })),
    storeRealmToken: vi.fn((url: string, token: string) => {
      state.tokens[url] = token;
    }),
    removeRealm: vi.fn(),
    signOut: vi.fn(),
    runSessionCheck: vi.fn(),
    mentionSettings: () => ({ alias: state.mentionAlias, scope: state.mentionScope }),
    onRealmConnected: vi.fn(),
    onPermissionsChanged: vi.fn(),
    onServerInfo: vi.fn(),
    markChannelRead: vi.fn(),
    onBackgroundMessage: vi.fn(),
    onRealmEvent: vi.fn(),
    alert: vi.fn(),
    rejoin: vi.fn(),
  } satisfies RealtimeHost & { state: FakeHostState };
  return host;
}

export type FakeHost = ReturnType<typeof createFakeHost>;
