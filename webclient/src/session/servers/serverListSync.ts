import { authApi } from '../../api/centralClient';
import { useAuthStore } from '../../stores/authStore';
import { initialServerState, useServerStore } from '../../stores/serverStore';
import { centralServerListKeys, LOCAL_KEYS } from '../../storage/keys';
import { readJson, removeItem, writeItem } from '../../storage/webStorage';
import { decryptServerList, encryptServerList, type EncryptedList } from './serverListCrypto';
import { parseServerList } from './serverEntry';
import { repairLayout } from './serverLayout';

export const SYNC_DELAY_MS = 2_000;
/** A failed upload is tried again after this long (a newer change sends sooner). */
export const SYNC_RETRY_MS = 30_000;

let uploadTimer: ReturnType<typeof setTimeout> | null = null;
let listReady: Promise<unknown> = Promise.resolve();

/** Joins wait for the list being loaded, so that the loaded list cannot replace a fresh join. */
export function whenServerListReady(): Promise<unknown> {
  return listReady.catch(() => undefined);
}

/** `stale`: the session ended or changed hands while the list was on its way; nothing was applied. */
export type ListLoadOutcome = 'loaded' | 'empty' | 'undecryptable' | 'unreachable' | 'local' | 'stale';

function applyList(value: unknown): void {
  const { servers, layout, folders } = parseServerList(value);
  const repaired = repairLayout(servers, layout, folders);
  useServerStore.getState().patch({ servers, serverLayout: repaired.layout, serverFolders: repaired.folders });
}

type DeviceListKeys = { servers: string; serverLayout: string; serverFolders: string };

/** A central account keeps its device copy under its own id; a local account under the plain keys. */
function deviceListKeys(): DeviceListKeys {
  const user = useAuthStore.getState().user;
  return user?.accountType === 'central' ? centralServerListKeys(user.id) : LOCAL_KEYS;
}

function readLocalList(keys: DeviceListKeys = deviceListKeys()): unknown {
  return {
    servers: readJson('local', keys.servers) ?? [],
    layout: readJson('local', keys.serverLayout),
    folders: readJson('local', keys.serverFolders),
  };
}

function writeLocalList(): void {
  const keys = deviceListKeys();
  const { servers, serverLayout, serverFolders } = useServerStore.getState();
  writeItem('local', keys.servers, JSON.stringify(servers));
  writeItem('local', keys.serverLayout, JSON.stringify(serverLayout));
  writeItem('local', keys.serverFolders, JSON.stringify(serverFolders));
}

/** Forgets the device copy of the signed-in account (and the unkeyed copy older builds wrote). */
export function removeDeviceServerList(): void {
  const keys = [LOCAL_KEYS, ...(useAuthStore.getState().user?.accountType === 'central' ? [deviceListKeys()] : [])];
  keys.forEach((set) => {
    removeItem('local', set.servers);
    removeItem('local', set.serverLayout);
    removeItem('local', set.serverFolders);
  });
}

/**
 * A list held in memory for another account (kept through an expired session so the sidebar
 * survives) carries that account's realm tokens: the new account starts empty instead.
 */
function adoptListFor(userId: string): void {
  const state = useServerStore.getState();
  if (state.listOwner === userId) return;
  if (state.listOwner !== null || state.servers.length > 0) {
    useServerStore.setState({ ...initialServerState(), listOwner: userId });
  } else {
    state.patch({ listOwner: userId });
  }
  // Copies written before lists were kept per account cannot be told apart: none is trusted.
  removeItem('local', LOCAL_KEYS.servers);
  removeItem('local', LOCAL_KEYS.serverLayout);
  removeItem('local', LOCAL_KEYS.serverFolders);
}

/**
 * Reads the user's joined servers: a local account from this device, a central account from the
 * central copy. A central copy that does not decrypt is not treated as empty: the list is marked
 * unavailable and sync pauses, so the next change cannot overwrite the central copy with nothing.
 * When the central copy cannot be had (no answer, or an error answer) this account's device copy is
 * shown and sync also pauses.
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
    useServerStore.getState().patch({ listAvailable: true, listLoadFailure: null, listOwner: null });
    return 'local';
  }
  const userId = auth.user.id;
  adoptListFor(userId);
  const syncKey = auth.syncKey;
  let stored: Partial<EncryptedList> | null;
  try {
    stored = (await authApi.get<Partial<EncryptedList>>('/api/servers')).data;
  } catch {
    if (useAuthStore.getState().user?.id !== userId) return 'stale';
    applyList(readLocalList());
    useServerStore.getState().patch({ listAvailable: false, listLoadFailure: 'unreachable' });
    return 'unreachable';
  }
  // The session ended or changed hands while the list was on its way.
  if (useAuthStore.getState().user?.id !== userId || useServerStore.getState().listOwner !== userId) return 'stale';
  if (!stored?.payload || !stored.iv) {
    applyList([]);
    useServerStore.getState().patch({ listAvailable: true, listLoadFailure: null });
    writeLocalList();
    return 'empty';
  }
  try {
    if (!syncKey) throw new Error('no sync key');
    applyList(await decryptServerList({ payload: stored.payload, iv: stored.iv }, syncKey));
  } catch {
    useServerStore.getState().patch({ servers: [], serverLayout: [], serverFolders: [], listAvailable: false, listLoadFailure: 'undecryptable' });
    return 'undecryptable';
  }
  useServerStore.getState().patch({ listAvailable: true, listLoadFailure: null });
  writeLocalList();
  return 'loaded';
}

async function uploadNow(): Promise<void> {
  const { syncKey, user } = useAuthStore.getState();
  const { servers, serverLayout, serverFolders, listAvailable, listOwner } = useServerStore.getState();
  // Only the account whose list this is may overwrite its central copy.
  if (user?.accountType !== 'central' || !syncKey || !listAvailable || listOwner !== user.id) return;
  try {
    const encrypted = await encryptServerList({ servers, layout: serverLayout, folders: serverFolders }, syncKey);
    await authApi.post('/api/servers/sync', encrypted);
    useServerStore.getState().patch({ listSyncFailed: false });
  } catch {
    // The device keeps its copy; the user is told, and the whole list is sent again later.
    if (useAuthStore.getState().user?.id !== user.id) return;
    useServerStore.getState().patch({ listSyncFailed: true });
    scheduleUpload(SYNC_RETRY_MS);
  }
}

function scheduleUpload(delayMs: number): void {
  if (uploadTimer) clearTimeout(uploadTimer);
  uploadTimer = setTimeout(() => {
    uploadTimer = null;
    void uploadNow();
  }, delayMs);
}

/** Stores the list on this device and, for a central account, uploads it once changes settle. */
export function persistServers(): void {
  const { listAvailable, listOwner } = useServerStore.getState();
  const { syncKey, user } = useAuthStore.getState();
  if (!listAvailable) return;
  if (user?.accountType === 'central' && listOwner !== user.id) return;
  writeLocalList();
  if (user?.accountType !== 'central' || !syncKey) return;
  scheduleUpload(SYNC_DELAY_MS);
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
