import { authApi } from '../../api/centralClient';
import { httpFailure } from '../../api/httpClient';
import { useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { LOCAL_KEYS } from '../../storage/keys';
import { readJson, writeItem } from '../../storage/webStorage';
import { decryptServerList, encryptServerList, type EncryptedList } from './serverListCrypto';
import { parseServerList } from './serverEntry';
import { repairLayout } from './serverLayout';

export const SYNC_DELAY_MS = 2_000;

let uploadTimer: ReturnType<typeof setTimeout> | null = null;
let listReady: Promise<unknown> = Promise.resolve();

/** Joins wait for the list being loaded, so that the loaded list cannot replace a fresh join. */
export function whenServerListReady(): Promise<unknown> {
  return listReady.catch(() => undefined);
}

export type ListLoadOutcome = 'loaded' | 'empty' | 'undecryptable' | 'unreachable' | 'local';

function applyList(value: unknown): void {
  const { servers, layout, folders } = parseServerList(value);
  const repaired = repairLayout(servers, layout, folders);
  useServerStore.getState().patch({ servers, serverLayout: repaired.layout, serverFolders: repaired.folders });
}

function readLocalList(): unknown {
  return {
    servers: readJson('local', LOCAL_KEYS.servers) ?? [],
    layout: readJson('local', LOCAL_KEYS.serverLayout),
    folders: readJson('local', LOCAL_KEYS.serverFolders),
  };
}

function writeLocalList(): void {
  const { servers, serverLayout, serverFolders } = useServerStore.getState();
  writeItem('local', LOCAL_KEYS.servers, JSON.stringify(servers));
  writeItem('local', LOCAL_KEYS.serverLayout, JSON.stringify(serverLayout));
  writeItem('local', LOCAL_KEYS.serverFolders, JSON.stringify(serverFolders));
}

/**
 * Reads the user's joined servers: a local account from this device, a central account from the
 * central copy. A central copy that does not decrypt is not treated as empty: the list is marked
 * unavailable and sync pauses, so the next change cannot overwrite the central copy with nothing.
 * When the central service cannot be reached the device's copy is shown and sync also pauses.
 */
export function loadPersistedServers(): Promise<ListLoadOutcome> {
  const loading = readServerList();
  listReady = loading;
  return loading;
}

async function readServerList(): Promise<ListLoadOutcome> {
  const auth = useAuthStore.getState();
  if (auth.user?.accountType !== 'central') {
    applyList(readLocalList());
    useServerStore.getState().patch({ listAvailable: true });
    return 'local';
  }
  const syncKey = auth.syncKey;
  let stored: Partial<EncryptedList> | null;
  try {
    stored = (await authApi.get<Partial<EncryptedList>>('/api/servers')).data;
  } catch (thrown) {
    if (httpFailure(thrown)?.status === 0 || !httpFailure(thrown)) {
      applyList(readLocalList());
      useServerStore.getState().patch({ listAvailable: false });
      return 'unreachable';
    }
    throw thrown;
  }
  if (!stored?.payload || !stored.iv) {
    applyList([]);
    useServerStore.getState().patch({ listAvailable: true });
    return 'empty';
  }
  try {
    if (!syncKey) throw new Error('no sync key');
    applyList(await decryptServerList({ payload: stored.payload, iv: stored.iv }, syncKey));
  } catch {
    useServerStore.getState().patch({ servers: [], serverLayout: [], serverFolders: [], listAvailable: false });
    return 'undecryptable';
  }
  useServerStore.getState().patch({ listAvailable: true });
  writeLocalList();
  return 'loaded';
}

async function uploadNow(): Promise<void> {
  const { syncKey, user } = useAuthStore.getState();
  const { servers, serverLayout, serverFolders, listAvailable } = useServerStore.getState();
  if (user?.accountType !== 'central' || !syncKey || !listAvailable) return;
  try {
    const encrypted = await encryptServerList({ servers, layout: serverLayout, folders: serverFolders }, syncKey);
    await authApi.post('/api/servers/sync', encrypted);
  } catch {
    // The device keeps its copy; the next change uploads the whole list again.
  }
}

/** Stores the list on this device and, for a central account, uploads it once changes settle. */
export function persistServers(): void {
  if (!useServerStore.getState().listAvailable) return;
  writeLocalList();
  const { syncKey, user } = useAuthStore.getState();
  if (user?.accountType !== 'central' || !syncKey) return;
  if (uploadTimer) clearTimeout(uploadTimer);
  uploadTimer = setTimeout(() => {
    uploadTimer = null;
    void uploadNow();
  }, SYNC_DELAY_MS);
}

/** Sends a pending upload at once (tests, sign-out of a device that should keep the change). */
export async function flushServerSync(): Promise<void> {
  if (!uploadTimer) return;
  clearTimeout(uploadTimer);
  uploadTimer = null;
  await uploadNow();
}

export function cancelServerSync(): void {
  if (uploadTimer) clearTimeout(uploadTimer);
  uploadTimer = null;
}
