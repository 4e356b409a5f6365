import { useServerStore } from '../stores/serverStore';
import { LOCAL_KEYS } from '../storage/keys';
import { readItem } from '../storage/webStorage';
import { registerDevice, runLaunchProof } from './devices/deviceRegistration';
import { currentDeviceRecord } from './devices/deviceRecord';
import { refreshRealmTokens } from './servers/joinRealm';
import { loadPersistedServers } from './servers/serverListSync';
import { switchServer } from './servers/switchServer';
import { markCentralRealmsReady } from './live/centralRealmsReady';
import { passkeyAssertion } from './webauthn';

const LIST_RETRY_MS = 30_000;
let listRetry: ReturnType<typeof setTimeout> | null = null;

async function loadServerList(): Promise<void> {
  const outcome = await loadPersistedServers().catch(() => 'unreachable' as const);
  // Another session (or none) holds the page now: this one's work is over.
  if (outcome === 'stale') return;
  if (outcome === 'unreachable') {
    // The device's copy connects with the realm tokens it holds.
    markCentralRealmsReady();
    // The device's copy shows meanwhile; uploads wait until the central copy has been read.
    if (listRetry) clearTimeout(listRetry);
    listRetry = setTimeout(() => void loadServerList(), LIST_RETRY_MS);
    return;
  }
  try {
    await refreshRealmTokens();
  } finally {
    // Realms whose exchange failed still connect with the token they hold.
    markCentralRealmsReady();
  }
  const remembered = readItem('local', LOCAL_KEYS.activeServer);
  if (remembered && useServerStore.getState().servers.some((server) => server.url === remembered) && !useServerStore.getState().activeServerUrl) {
    await switchServer(remembered);
  }
}

/** What a central session does once it exists: the server list, this device's registration and its launch proof. */
export function startCentralSessionWork(): Promise<void> {
  const list = loadServerList();
  const device = registerDevice().then((registered) => runLaunchProof(registered, currentDeviceRecord().deviceId, passkeyAssertion));
  return Promise.all([list, device]).then(() => undefined);
}

export function stopCentralSessionWork(): void {
  if (listRetry) clearTimeout(listRetry);
  listRetry = null;
}
