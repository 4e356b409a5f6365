import { useAuthStore } from '../stores/authStore';
import { normalizeRealmUrl } from './realmUrl';

// Entry points of the start screens: the sign-in flow registers itself as their listener
// and opens the screen for the choice (the realm's sign-in, or the central account's).

export type CentralEntryMode = 'sign-in' | 'register';

type Listener = (event: { kind: 'central'; mode: CentralEntryMode } | { kind: 'realm'; url: string }) => void;
let listener: Listener | null = null;

export function onSessionEntry(next: Listener | null): void {
  listener = next;
}

/** Returns false while no sign-in flow is registered to take the choice. */
export function beginCentralEntry(mode: CentralEntryMode): boolean {
  if (!listener) return false;
  listener({ kind: 'central', mode });
  return true;
}

export function connectToRealm(input: string): { ok: true; url: string } | { ok: false } {
  const url = normalizeRealmUrl(input);
  if (!url) return { ok: false };
  useAuthStore.getState().setServerUrl(url);
  listener?.({ kind: 'realm', url });
  return { ok: true, url };
}
