// Which channel is open, and the user's own state of each channel (muted, read up to when).
import * as channelsApi from '../../api/endpoints/channels';
import { markNotificationStreamRead } from '../../api/endpoints/notifications';
import { createApi } from '../../api/realmClient';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore, type ChannelPrefs } from '../../stores/channelStore';
import { useServerStore } from '../../stores/serverStore';
import { LOCAL_KEYS } from '../../storage/keys';
import { readJson, writeItem } from '../../storage/webStorage';
import { attempt, succeeded, type ActionResult } from './actionResult';

const nowSeconds = () => Math.floor(Date.now() / 1000);

function rememberLastChannel(serverUrl: string, channelId: string): void {
  const stored = readJson<Record<string, string>>('local', LOCAL_KEYS.lastChannels);
  const lastChannels = stored && typeof stored === 'object' && !Array.isArray(stored) ? stored : {};
  writeItem('local', LOCAL_KEYS.lastChannels, JSON.stringify({ ...lastChannels, [serverUrl]: channelId }));
}

/** Reads the realm's answer to a prefs change; fields it left out keep what was asked. */
function answeredPrefs(answer: unknown, asked: ChannelPrefs): ChannelPrefs {
  const body = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  const prefs: ChannelPrefs = { ...asked };
  if (typeof body.muted === 'boolean') prefs.muted = body.muted;
  if (typeof body.lastReadAt === 'number') prefs.lastReadAt = body.lastReadAt;
  return prefs;
}

/**
 * Changes the user's prefs of a channel (PATCH /prefs) and keeps what the realm answered. A
 * central account also clears that channel's notifications on the central service; that
 * call may fail without harm, the next summary brings the counts back in line.
 */
export async function setChannelPrefs(serverUrl: string, channelId: string, prefs: ChannelPrefs): Promise<ActionResult> {
  const result = await attempt(() => channelsApi.setChannelPrefs(serverUrl, channelId, { ...prefs }));
  if (!result.ok) return result;
  useChannelStore.getState().setChannelPrefs(channelId, answeredPrefs(result.value, prefs));
  if (prefs.lastReadAt != null && useAuthStore.getState().user?.accountType === 'central') {
    void markNotificationStreamRead({ streamKind: 'server', streamId: serverUrl, subsourceId: channelId }).catch(() => undefined);
  }
  return succeeded(undefined);
}

/** Marks a channel read now: its counts drop at once, the read time goes to the realm. */
export function markChannelRead(serverUrl: string, channelId: string): Promise<ActionResult> {
  const lastReadAt = nowSeconds();
  const channels = useChannelStore.getState();
  channels.clearCounts(channelId);
  channels.setChannelPrefs(channelId, { lastReadAt });
  return setChannelPrefs(serverUrl, channelId, { lastReadAt });
}

/**
 * Opens a channel: it becomes the realm's last channel (shown again next time) and counts as
 * read. The live session joins its room on the socket, as it does for every change of the
 * open channel.
 */
export function setActiveChannel(serverUrl: string, channelId: string): void {
  useChannelStore.getState().setActiveChannelId(channelId);
  rememberLastChannel(serverUrl, channelId);
  void markChannelRead(serverUrl, channelId).then((result) => {
    if (!result.ok) console.debug('[channels] marking read failed', channelId, result.error);
  });
}

/**
 * The user's stored prefs of every channel, for realms that list them (GET /api/channels/prefs,
 * an object by channel id). A realm without that list answers with an error and the prefs
 * stay as they are: they then fill in as the user changes them.
 */
export async function loadChannelPrefs(serverUrl: string): Promise<void> {
  const result = await attempt(async () => (await createApi(serverUrl).get<Record<string, unknown>>('/api/channels/prefs')).data);
  // The user may have moved on to another realm while the answer was on its way.
  if (useServerStore.getState().activeServerUrl !== serverUrl) return;
  if (!result.ok || !result.value || typeof result.value !== 'object' || Array.isArray(result.value)) return;
  const store = useChannelStore.getState();
  for (const [channelId, raw] of Object.entries(result.value)) {
    if (!raw || typeof raw !== 'object') continue;
    const entry = raw as Record<string, unknown>;
    const prefs: ChannelPrefs = {};
    if (typeof entry.muted === 'boolean') prefs.muted = entry.muted;
    if (typeof entry.lastReadAt === 'number') prefs.lastReadAt = entry.lastReadAt;
    store.setChannelPrefs(channelId, prefs);
  }
}
