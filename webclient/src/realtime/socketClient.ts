// The one module that knows the socket library. The rest of the realtime layer talks to
// a `RealtimeSocket`, so tests drive it with a fake and a library change stays here.
import { io, type Socket } from 'socket.io-client';

export type SocketListener = (...args: unknown[]) => void;

/** What the realtime layer needs of one connection. */
export interface RealtimeSocket {
  readonly connected: boolean;
  on(event: string, listener: SocketListener): void;
  off(event: string, listener?: SocketListener): void;
  /** Listens on the connection manager (reconnect_attempt and friends). */
  onManager(event: string, listener: SocketListener): void;
  emit(event: string, ...args: unknown[]): void;
  /** Emits with an acknowledgement; resolves with the answer or an error after `timeoutMs`. */
  emitWithAck(event: string, payload: unknown, timeoutMs: number): Promise<AckResult>;
  setAuthToken(token: string): void;
  connect(): void;
  disconnect(): void;
}

export type AckResult = { ok: true; answer: unknown } | { ok: false; error: string };

export type SocketFactory = (origin: string, token: string) => RealtimeSocket;

/** Options every realtime connection is opened with. */
export const SOCKET_OPTIONS = {
  path: '/socket.io',
  transports: ['websocket'],
  reconnection: true,
  reconnectionDelay: 1_000,
  reconnectionDelayMax: 5_000,
  reconnectionAttempts: Infinity,
} as const;

export const CLIENT_TYPE = 'desktop';

function wrap(socket: Socket): RealtimeSocket {
  return {
    get connected() {
      return socket.connected;
    },
    on: (event, listener) => void socket.on(event, listener),
    off: (event, listener) => void (listener ? socket.off(event, listener) : socket.off(event)),
    onManager: (event, listener) => void socket.io.on(event as 'reconnect_attempt', listener),
    emit: (event, ...args) => void socket.emit(event, ...args),
    emitWithAck: async (event, payload, timeoutMs) => {
      try {
        const answer: unknown = payload === undefined ? await socket.timeout(timeoutMs).emitWithAck(event) : await socket.timeout(timeoutMs).emitWithAck(event, payload);
        return { ok: true, answer };
      } catch (error) {
        return { ok: false, error: error instanceof Error ? error.message : 'No answer' };
      }
    },
    setAuthToken: (token) => {
      socket.auth = { token, clientType: CLIENT_TYPE };
    },
    // A socket already trying (first connect or the manager's reconnection) is left to it: a
    // second connect then would send the realm a second handshake and open a second session.
    connect: () => {
      if (!socket.active) socket.connect();
    },
    disconnect: () => void socket.disconnect(),
  };
}

/** Opens a Socket.IO connection to an origin (a realm server or the central service). */
export const openSocketIo: SocketFactory = (origin, token) =>
  wrap(
    io(origin, {
      ...SOCKET_OPTIONS,
      transports: [...SOCKET_OPTIONS.transports],
      auth: { token, clientType: CLIENT_TYPE },
      // The registry owns each socket's life; a manager shared with a forgotten socket would
      // keep that socket's listeners alive.
      forceNew: true,
    }),
  );
