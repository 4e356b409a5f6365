import type { SessionEndReason } from '../api/centralSession';
import { useAuthStore, initialAuthState } from '../stores/authStore';
import { useServerStore, initialServerState } from '../stores/serverStore';
import { initialPinnedItemsState, usePinnedItemsStore } from '../stores/pinnedItemsStore';
import { LOCAL_KEYS } from '../storage/keys';
import { resetSessionStores } from '../stores/resetRegistry';
import { removeItem } from '../storage/webStorage';
import { stopCentralSessionWork } from './centralSessionWork';
import { cancelServerSync, removeDeviceServerList } from './servers/serverListSync';
import { clearStoredSession } from './sessionRecord';
import { sessionText } from './sessionText';
import { resetRealmStores } from './realmContent';

type Cleanup = () => void;
const cleanups = new Set<Cleanup>();

/** Other areas (sockets, direct messages, friends, notes, voice) register what a sign-out clears. */
export function onSignOut(cleanup: Cleanup): () => void {
  cleanups.add(cleanup);
  return () => cleanups.delete(cleanup);
}

async function deleteDirectMessageDatabases(): Promise<void> {
  try {
    const databases = (await indexedDB.databases?.()) ?? [];
    await Promise.all(
      databases
        .map((database) => database.name)
        .filter((name): name is string => typeof name === 'string' && name.startsWith('wrenhold-dms-'))
        .map((name) => new Promise<void>((resolve) => {
          const request = indexedDB.deleteDatabase(name);
          request.onsuccess = request.onerror = request.onblocked = () => resolve();
        })),
    );
  } catch {
    // A browser without database listing keeps them until the next sign-in overwrites them.
  }
}

function endSession(keepServers: boolean, message: string | null): void {
  stopCentralSessionWork();
  cancelServerSync();
  cleanups.forEach((cleanup) => {
    try {
      cleanup();
    } catch {
      // One area's clean-up failing must not keep the others from running.
    }
  });
  clearStoredSession();
  void deleteDirectMessageDatabases();
  resetRealmStores();
  resetSessionStores();
  // The device copy is found through the account, so it goes before the account does.
  if (!keepServers) removeDeviceServerList();
  useAuthStore.setState({ ...initialAuthState(), error: message });
  if (keepServers) {
    const { servers } = useServerStore.getState();
    useServerStore.setState({ activeServerUrl: null, realmAccounts: {}, serverStatus: Object.fromEntries(servers.map((server) => [server.url, 'idle'])) });
  } else {
    useServerStore.setState(initialServerState());
    removeItem('local', LOCAL_KEYS.activeServer);
    removeItem('local', LOCAL_KEYS.pinnedItems);
    usePinnedItemsStore.setState(initialPinnedItemsState());
  }
}

export function logout(): void {
  endSession(false, null);
}

/** The central service no longer accepts the session; the sidebar keeps its servers. */
export function expireCentralSession(reason: SessionEndReason | string = 'expired'): void {
  const message = reason === 'rotated' ? sessionText('keyRotated') : reason === 'expired' ? sessionText('sessionExpired') : reason;
  endSession(true, message);
}
