import { getSettings } from '../stores/settingsStore';
import { useTheaterStore } from '../stores/theaterStore';
import { useUIStore } from '../stores/uiStore';
import { useVoiceStore } from '../stores/voiceStore';
import type { RealtimeHost } from './host';
import { clearReconnectRecord, readReconnectRecord, type ReconnectRecord } from './reconnectRecord';

/** How long a rejoin may take before the prompt offers it to the user. */
export const REJOIN_CHECK_MS = 10_000;

const clearPrompt = () => useUIStore.getState().setRealtimeReconnectPrompt(null);

function isIn(record: Pick<ReconnectRecord, 'kind' | 'channelId' | 'serverUrl'>): boolean {
  if (record.kind === 'voice') {
    const voice = useVoiceStore.getState();
    return voice.activeChannelId === record.channelId && (voice.voiceServerUrl == null || voice.voiceServerUrl === record.serverUrl);
  }
  const theater = useTheaterStore.getState();
  return theater.activeChannelId === record.channelId && (theater.serverUrl == null || theater.serverUrl === record.serverUrl);
}

function mayRejoin(kind: ReconnectRecord['kind']): boolean {
  if (kind === 'voice') {
    const voice = useVoiceStore.getState();
    return voice.activeChannelId == null && voice.pendingChannelId == null;
  }
  return useTheaterStore.getState().activeChannelId == null;
}

let pendingCheck: ReturnType<typeof setTimeout> | null = null;

export function cancelRejoinCheck(): void {
  if (pendingCheck) clearTimeout(pendingCheck);
  pendingCheck = null;
}

/** After a realm (re)connects: go back into the voice channel or theater the user was in. */
export function rejoinAfterConnect(host: RealtimeHost, serverUrl: string, nowMs: number = Date.now()): void {
  if (!getSettings().reconnectToRealtimeChannels) {
    clearReconnectRecord();
    clearPrompt();
    return;
  }
  const user = host.currentUser();
  const record = user ? readReconnectRecord(serverUrl, user.id, nowMs) : null;
  if (!record || !user) return clearPrompt();
  if (isIn(record)) return clearPrompt();
  if (mayRejoin(record.kind)) host.rejoin(record.kind, serverUrl, record.channelId);
  cancelRejoinCheck();
  pendingCheck = setTimeout(() => {
    pendingCheck = null;
    const current = readReconnectRecord(serverUrl, user.id);
    if (isIn(record)) clearPrompt();
    else if (current && current.kind === record.kind && current.channelId === record.channelId) {
      useUIStore.getState().setRealtimeReconnectPrompt({ kind: record.kind, serverUrl, channelId: record.channelId, channelName: record.channelName });
    }
  }, REJOIN_CHECK_MS);
}

/** The prompt's "Reconnect" button. */
export function reconnectFromPrompt(host: RealtimeHost): void {
  const prompt = useUIStore.getState().realtimeReconnectPrompt;
  if (!prompt) return;
  clearPrompt();
  host.rejoin(prompt.kind, prompt.serverUrl, prompt.channelId);
}

/** The prompt's dismiss button: the user does not want back in. */
export function dismissReconnectPrompt(): void {
  clearReconnectRecord();
  clearPrompt();
}
