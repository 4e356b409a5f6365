import { connectCentralSession } from '../api/centralSession';
import { useAuthStore } from '../stores/authStore';
import { startLiveSession } from './live/liveSession';
import { restoreSession } from './restoreSession';
import { persistSession } from './sessionRecord';
import { expireCentralSession } from './signOut';

let connected = false;

/** Wires the HTTP layer's session decisions to the session, once. */
export function connectSessionLayer(): void {
  if (connected) return;
  connected = true;
  connectCentralSession({
    tokenRefreshed: (token) => {
      useAuthStore.getState().patch({ token });
      persistSession();
    },
    sessionEnded: (reason) => expireCentralSession(reason),
  });
  startLiveSession();
}

let restoring: Promise<unknown> | null = null;

/** Boot: the stored session is restored once per page. */
export function bootSession(): Promise<unknown> {
  connectSessionLayer();
  if (!restoring) {
    useAuthStore.getState().patch({ loading: true });
    restoring = restoreSession()
      .catch(() => 'none')
      .finally(() => useAuthStore.getState().patch({ loading: false }));
  }
  return restoring;
}
