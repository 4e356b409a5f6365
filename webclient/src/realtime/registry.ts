import { openSocketIo, type RealtimeSocket, type SocketFactory } from './socketClient';

/**
 * One socket per origin (a realm URL or the central service). The default origin is the
 * active realm; a lookup without an origin falls back to the only socket when there is
 * exactly one, so single-realm code paths need not know the URL.
 */
export interface SocketRegistry {
  open(origin: string, token: string): { socket: RealtimeSocket; created: boolean };
  get(origin?: string | null): RealtimeSocket | null;
  setDefaultOrigin(origin: string | null): void;
  defaultOrigin(): string | null;
  origins(): string[];
  /** Disconnects and forgets one origin's socket (sign-out, realm removed, trust change). */
  forget(origin: string): void;
  forgetAll(): void;
}

export function createSocketRegistry(factory: SocketFactory): SocketRegistry {
  const sockets = new Map<string, RealtimeSocket>();
  let defaultOrigin: string | null = null;

  return {
    open(origin, token) {
      const existing = sockets.get(origin);
      if (existing) {
        existing.setAuthToken(token);
        if (!existing.connected) existing.connect();
        return { socket: existing, created: false };
      }
      const socket = factory(origin, token);
      sockets.set(origin, socket);
      return { socket, created: true };
    },
    get(origin) {
      if (origin) return sockets.get(origin) ?? null;
      if (defaultOrigin && sockets.has(defaultOrigin)) return sockets.get(defaultOrigin)!;
      if (sockets.size === 1) return sockets.values().next().value ?? null;
      return null;
    },
    setDefaultOrigin(origin) {
      defaultOrigin = origin;
    },
    defaultOrigin: () => defaultOrigin,
    origins: () => [...sockets.keys()],
    forget(origin) {
      const socket = sockets.get(origin);
      if (!socket) return;
      sockets.delete(origin);
      socket.disconnect();
    },
    forgetAll() {
      for (const origin of [...sockets.keys()]) this.forget(origin);
      defaultOrigin = null;
    },
  };
}

let registry: SocketRegistry = createSocketRegistry(openSocketIo);

/** The client's registry of live sockets. */
export const socketRegistry = (): SocketRegistry => registry;

/** Tests put a registry over a fake socket factory in place of the real one. */
export function replaceSocketRegistryForTest(next: SocketRegistry): void {
  registry = next;
}
