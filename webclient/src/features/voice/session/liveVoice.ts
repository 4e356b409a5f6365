// The voice session wired to the real socket, microphone, media room, stores and dialogs.
// The screens call these; the rules themselves live in voiceJoin.ts.
import { emitTheaterLeave, emitVoiceJoin, emitVoiceLeave, emitVoiceLiveState, socketRegistry } from '../../../realtime';
import { useAuthStore } from '../../../stores/authStore';
import { useChannelStore } from '../../../stores/channelStore';
import { findServer, useServerStore } from '../../../stores/serverStore';
import { getSettings } from '../../../stores/settingsStore';
import { useTheaterStore } from '../../../stores/theaterStore';
import { useUIStore } from '../../../stores/uiStore';
import { hasChannelPermission, PERMISSIONS } from '../../permissions';
import { openProcessedMicrophone } from '../microphone/processedMicrophone';
import { fetchMediaAccess } from './mediaAccess';
import { joinMediaRoom, leaveMediaRoom } from './mediaRoom';
import { voiceDebug } from './voiceDebugLog';
import { joinVoice, leaveVoice, releaseAfterRealmEnd, sessionMicrophone, type VoiceJoinDeps } from './voiceJoin';
import { useVoiceStore } from '../../../stores/voiceStore';

const channelOf = (channelId: string) => useChannelStore.getState().channels.find((channel) => String(channel.id) === channelId) ?? null;

/** The realm voice goes to: the one shown (central users) or the session's own (local users). */
function voiceRealm(): { serverUrl: string; serverName: string | null } | null {
  const serverUrl = useServerStore.getState().activeServerUrl ?? useAuthStore.getState().serverUrl ?? null;
  if (!serverUrl) return null;
  return { serverUrl, serverName: findServer(serverUrl)?.name ?? null };
}

export const isPushToTalk = () => getSettings().voiceInputMode === 'push_to_talk';

export const liveVoiceDeps: VoiceJoinDeps = {
  mayConnect: (channelId) => {
    const channel = channelOf(channelId);
    return hasChannelPermission(useAuthStore.getState().user, channel ? { effective_permissions: channel.effective_permissions } : null, PERMISSIONS.CONNECT_TO_VOICE);
  },
  realm: voiceRealm,
  socketConnected: (serverUrl) => socketRegistry().get(serverUrl)?.connected === true,
  channelName: (channelId) => channelOf(channelId)?.name ?? null,
  leaveTheater: () => {
    const theater = useTheaterStore.getState();
    if (!theater.activeChannelId) return;
    emitTheaterLeave(theater.activeChannelId, theater.serverUrl);
    theater.setActiveChannelId(null);
  },
  openMicrophone: () => {
    const settings = getSettings();
    return openProcessedMicrophone(
      {
        deviceId: settings.voiceInputDeviceId,
        noiseGate: settings.noiseGateEnabled,
        noiseGateThresholdDb: settings.noiseGateThreshold,
        noiseSuppression: settings.rnnoiseEnabled,
      },
      voiceDebug,
    );
  },
  emitJoin: (serverUrl, channelId, flags) => emitVoiceJoin(channelId, flags, serverUrl),
  emitLeave: (serverUrl, channelId) => void emitVoiceLeave(channelId, serverUrl),
  emitLiveState: (serverUrl, channelId, live) => void emitVoiceLiveState(channelId, live, serverUrl),
  joinMedia: async ({ serverUrl, channelId, microphone, muted }) => {
    const access = await fetchMediaAccess(serverUrl, 'voice', channelId);
    if (!access.ok) {
      voiceDebug('media access refused', { channelId, error: access.error });
      return false;
    }
    const settings = getSettings();
    return joinMediaRoom({
      context: 'voice',
      serverUrl,
      channelId,
      token: access.token,
      microphoneTrack: microphone?.track ?? null,
      inputDeviceId: settings.voiceInputDeviceId,
      muted,
      outputDeviceId: settings.voiceOutputDeviceId,
    });
  },
  leaveMedia: () => leaveMediaRoom(),
  openDialog: (id, channelId) => useUIStore.getState().openModal(id, { channelId }),
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function joinVoiceChannel(channelId: string, options: { allowNoMicrophone?: boolean } = {}): Promise<void> {
  voiceDebug('join requested', { channelId });
  return joinVoice(channelId, { ...options, pushToTalk: isPushToTalk() }, liveVoiceDeps);
}

export function leaveVoiceChannel(): Promise<void> {
  voiceDebug('leave requested');
  return leaveVoice(liveVoiceDeps);
}

/** The realm ended the session on its own (kick, failure, socket loss): drop the media side too. */
export function releaseMediaAfterRealmEnd(): Promise<void> {
  return releaseAfterRealmEnd(liveVoiceDeps);
}

/**
 * A moderator moved this member: the realm already counts them in the new channel, so only
 * the media room changes, with a token for the new channel and the same microphone.
 */
export async function switchMediaRoom(channelId: string): Promise<void> {
  const voice = useVoiceStore.getState();
  const serverUrl = voice.voiceServerUrl;
  if (!serverUrl) return;
  voiceDebug('moved to another channel', { channelId });
  useVoiceStore.setState({ voiceChannelName: liveVoiceDeps.channelName(channelId) });
  const joined = await liveVoiceDeps.joinMedia({ serverUrl, channelId, microphone: sessionMicrophone(), muted: voice.selfMuted || voice.selfDeafened || (isPushToTalk() && !voice.pushToTalkPressed) });
  if (!joined && useVoiceStore.getState().activeChannelId === channelId) {
    liveVoiceDeps.emitLeave(serverUrl, channelId);
    await releaseMediaAfterRealmEnd();
    useVoiceStore.getState().endSession('LiveKit media is unavailable for this voice channel.');
  }
}
