import { useChannelStore } from '../stores/channelStore';
import { getSettings } from '../stores/settingsStore';
import { useTheaterStore } from '../stores/theaterStore';
import { useVoiceStore } from '../stores/voiceStore';
import { REALM_EMITS } from './events';
import { realtimeHost } from './host';
import { isString, sameId } from './payload';
import { saveReconnectRecord } from './reconnectRecord';
import { socketRegistry } from './registry';

const nameOf = (channelId: string): string => {
  const channel = useChannelStore.getState().channels.find((c) => sameId(c.id, channelId));
  return channel && isString(channel.name) ? channel.name : '';
};

/**
 * The page is going away: leave voice at once (the realm would otherwise keep a ghost member
 * until its own time-out) and remember the voice channel or theater for the next start.
 */
export function leaveRealtimeOnUnload(): void {
  const host = realtimeHost();
  const voice = useVoiceStore.getState();
  const voiceChannel = voice.activeChannelId ?? voice.pendingChannelId;
  const voiceRealm = voice.voiceServerUrl ?? host?.activeRealmUrl() ?? null;
  if (voiceChannel) {
    const socket = socketRegistry().get(voiceRealm);
    if (socket?.connected) socket.emit(REALM_EMITS.voiceLeave, { channelId: voiceChannel });
  }
  const user = host?.currentUser();
  if (!user || !getSettings().reconnectToRealtimeChannels) return;
  const theater = useTheaterStore.getState();
  if (voiceChannel && voiceRealm) {
    saveReconnectRecord({ kind: 'voice', serverUrl: voiceRealm, channelId: voiceChannel, channelName: nameOf(voiceChannel), userId: user.id });
    return;
  }
  const theaterRealm = theater.serverUrl ?? host?.activeRealmUrl() ?? null;
  if (theater.activeChannelId && theaterRealm) {
    saveReconnectRecord({ kind: 'theater', serverUrl: theaterRealm, channelId: theater.activeChannelId, channelName: nameOf(theater.activeChannelId), userId: user.id });
  }
}
