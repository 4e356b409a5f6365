// The user's content preferences, asked once from the realm shown (or Central for a
// central account without one) and asked again when the user changes them.
import { useEffect, useSyncExternalStore } from 'react';
import { getContentSocialPreferences } from '../../api/endpoints/profile';
import { WINDOW_EVENTS } from '../../lifecycle/windowEvents';
import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { readPreferences, type ContentPreferences } from './contentFilter';

type Source = 'realm' | 'central';

const loaded = new Map<string, ContentPreferences>();
const asked = new Set<string>();
const listeners = new Set<() => void>();
let version = 0;

function sourceOf(realmUrl: string | null, central: boolean): { key: string; host: Source } | null {
  if (realmUrl) return { key: `realm ${realmUrl}`, host: 'realm' };
  if (central) return { key: 'central', host: 'central' };
  return null;
}

function changed(): void {
  version += 1;
  listeners.forEach((listener) => listener());
}

function ask(key: string, host: Source): void {
  if (asked.has(key)) return;
  asked.add(key);
  getContentSocialPreferences(host)
    .then((body) => {
      const preferences = readPreferences(body);
      if (preferences) loaded.set(key, preferences);
      changed();
    })
    // A failure leaves the preferences unknown, and tagged attachments covered.
    .catch(() => changed());
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

if (typeof window !== 'undefined') {
  window.addEventListener(WINDOW_EVENTS.contentSocialUpdated, () => {
    asked.clear();
    loaded.clear();
    changed();
  });
}

/** The preferences that apply now, or null until they have loaded. */
export function useContentPreferences(): ContentPreferences | null {
  useSyncExternalStore(subscribe, () => version);
  const activeRealm = useServerStore((state) => state.activeServerUrl);
  const localRealm = useAuthStore((state) => state.serverUrl);
  const central = useAuthStore(isCentralAccount);
  const source = sourceOf(activeRealm ?? localRealm, central);
  const key = source?.key ?? null;
  const host = source?.host ?? null;
  useEffect(() => {
    if (key && host) ask(key, host);
  }, [key, host]);
  return key ? (loaded.get(key) ?? null) : null;
}

export function resetContentPreferencesForTest(): void {
  loaded.clear();
  asked.clear();
  changed();
}
