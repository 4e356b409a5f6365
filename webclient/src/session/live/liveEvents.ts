// Socket events whose stores belong to screens that are not built yet, or that several screens
// care about (bot commands and replies, personal roles, the import banner, direct-message and
// group-chat traffic). The screens subscribe here; the session layer never has to know them.

export type LiveEventListener = (payload: unknown, origin: string) => void;

const listeners = new Map<string, Set<LiveEventListener>>();

/** Listens to one forwarded event of any realm (or of the central service); returns the unsubscribe. */
export function onLiveEvent(event: string, listener: LiveEventListener): () => void {
  const set = listeners.get(event) ?? new Set<LiveEventListener>();
  set.add(listener);
  listeners.set(event, set);
  return () => {
    set.delete(listener);
  };
}

export function publishLiveEvent(event: string, payload: unknown, origin: string, log: (message: string, detail?: unknown) => void): void {
  listeners.get(event)?.forEach((listener) => {
    try {
      listener(payload, origin);
    } catch (error) {
      log(`${event} listener failed`, error);
    }
  });
}
