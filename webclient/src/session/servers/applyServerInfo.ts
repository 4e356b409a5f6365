import { useAuthStore } from '../../stores/authStore';
import { findServer, useServerStore } from '../../stores/serverStore';
import { iconUrl, listedInfo } from './serverEntry';
import { persistServers } from './serverListSync';

/**
 * Takes a realm's new public facts (name, icon, ...) into the server list and, when that realm is
 * the one on screen, into the shown server info; the rail and the sidebar read them from there.
 */
export function applyServerInfo(serverUrl: string, info: Record<string, unknown>, shownRealmUrl: string | null): void {
  const entry = findServer(serverUrl);
  if (entry) {
    const merged = listedInfo({ ...(entry.info ?? {}), ...info });
    useServerStore.getState().updateServer(serverUrl, {
      info: merged,
      name: typeof merged?.name === 'string' && merged.name ? merged.name : entry.name,
      icon: 'serverIcon' in info ? iconUrl(serverUrl, info.serverIcon) : entry.icon,
    });
    persistServers();
  }
  const auth = useAuthStore.getState();
  if (shownRealmUrl === serverUrl) auth.patch({ serverInfo: { ...(auth.serverInfo ?? {}), ...info } });
}
