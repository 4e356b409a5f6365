import { getVoiceUserVolumes, setVoiceUserVolumes } from '../../../api/endpoints/profile';
import { DEFAULT_USER_VOLUME_PERCENT, MAX_USER_VOLUME_PERCENT } from '../../../settings/defaults';
import { isCentralAccount, useAuthStore } from '../../../stores/authStore';
import { registerSessionReset, registerStoreReset } from '../../../stores/resetRegistry';
import { getSettings, useSettingsStore } from '../../../stores/settingsStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { normalizeVolumes } from './normalizeVolumes';

/** Dragging a slider changes the volume many times a second; the upload waits for a pause. */
export const VOLUME_UPLOAD_DELAY_MS = 400;

const log = (message: string, detail?: unknown) => console.warn(`[voice-volumes] ${message}`, detail);

/** Changes made on this device while a central load is on its way; they win over its answer. */
interface LocalChanges {
  cleared: boolean;
  volumes: Map<string, number>;
}

interface CentralLoad {
  userId: string;
  request: Promise<void>;
  changes: LocalChanges;
}

let uploadTimer: ReturnType<typeof setTimeout> | null = null;
let load: CentralLoad | null = null;
let uploadAfterLoad = false;
/** Signed-in users whose central volumes this page has already loaded. */
const loadedUsers = new Set<string>();

const centralUserId = (): string | null => {
  const auth = useAuthStore.getState();
  return isCentralAccount(auth) && auth.user ? String(auth.user.id) : null;
};

/** One map, written to the settings (this device) and the voice store (the playback). */
function storeVolumes(volumes: Record<string, number>): void {
  const normalized = normalizeVolumes(volumes);
  useSettingsStore.getState().setSetting('voiceUserVolumes', normalized);
  useVoiceStore.setState({ peerVolumeByUser: { ...normalized } });
}

const currentVolumes = (): Record<string, number> => normalizeVolumes(getSettings().voiceUserVolumes);

async function upload(): Promise<void> {
  uploadTimer = null;
  if (!centralUserId()) return;
  // Sending now would overwrite the stored map with one that lacks what the load brings;
  // the merged map goes up once the load has answered.
  if (load) {
    uploadAfterLoad = true;
    return;
  }
  try {
    await setVoiceUserVolumes('central', { volumes: currentVolumes() });
  } catch (error) {
    log('upload failed', error);
  }
}

function scheduleUpload(): void {
  if (!centralUserId()) return;
  if (uploadTimer) clearTimeout(uploadTimer);
  uploadTimer = setTimeout(() => void upload(), VOLUME_UPLOAD_DELAY_MS);
}

const clampPercent = (percent: number) => Math.min(MAX_USER_VOLUME_PERCENT, Math.max(0, Math.round(percent)));

/** The listener's volume for one member; 50 (the default) removes the entry. */
export function setPeerVolume(userId: string | number, percent: number): void {
  const id = String(userId);
  if (id.trim() === '' || typeof percent !== 'number' || !Number.isFinite(percent)) return;
  const value = clampPercent(percent);
  const volumes = currentVolumes();
  if (value === DEFAULT_USER_VOLUME_PERCENT) delete volumes[id];
  else volumes[id] = value;
  storeVolumes(volumes);
  load?.changes.volumes.set(id, value);
  scheduleUpload();
}

/** Every member back to the default volume. */
export function clearPeerVolumes(): void {
  storeVolumes({});
  if (load) load.changes = { cleared: true, volumes: new Map() };
  scheduleUpload();
}

/** The central answer with what changed here meanwhile laid over it. */
function merged(central: Record<string, number>, changes: LocalChanges): Record<string, number> {
  const volumes = changes.cleared ? {} : { ...central };
  changes.volumes.forEach((value, userId) => {
    if (value === DEFAULT_USER_VOLUME_PERCENT) delete volumes[userId];
    else volumes[userId] = value;
  });
  return volumes;
}

async function fetchCentral(current: CentralLoad): Promise<void> {
  let central: Record<string, number> | null = null;
  try {
    const answer = await getVoiceUserVolumes('central');
    central = normalizeVolumes(answer?.volumes);
  } catch (error) {
    log('load failed', error);
  }
  if (load !== current) return;
  load = null;
  // Signed out, or another account signed in, while the answer was on its way: nothing of
  // this account is sent for the next one.
  if (centralUserId() !== current.userId) {
    uploadAfterLoad = false;
    return;
  }
  if (central) {
    loadedUsers.add(current.userId);
    storeVolumes(merged(central, current.changes));
  }
  const changedMeanwhile = current.changes.cleared || current.changes.volumes.size > 0;
  if (uploadAfterLoad || (central && changedMeanwhile)) {
    uploadAfterLoad = false;
    scheduleUpload();
  }
}

/**
 * A central account's volumes, loaded once per signed-in user for the page's life; calls
 * made while a load is running share it. A local account only has this device's settings.
 */
export function loadCentralPeerVolumes(): Promise<void> {
  const userId = centralUserId();
  if (!userId || loadedUsers.has(userId)) return Promise.resolve();
  if (load && load.userId === userId) return load.request;
  const current: CentralLoad = { userId, request: Promise.resolve(), changes: { cleared: false, volumes: new Map() } };
  load = current;
  current.request = fetchCentral(current);
  return current.request;
}

/** Sign-out: nothing pending of the previous account goes to the next one. */
function forgetPending(): void {
  if (uploadTimer) clearTimeout(uploadTimer);
  uploadTimer = null;
  load = null;
  uploadAfterLoad = false;
  loadedUsers.clear();
}

registerSessionReset(forgetPending);
registerStoreReset(forgetPending);
