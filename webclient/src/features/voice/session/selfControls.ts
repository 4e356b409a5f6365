// Mute, deafen, push-to-talk and the camera of the voice session.
import { emitVoiceState } from '../../../realtime';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { getSettings, useSettingsStore } from '../../../stores/settingsStore';
import { selfVoiceUser, useVoiceStore } from '../../../stores/voiceStore';
import type { Settings } from '../../../settings/defaults';
import { playNotificationSound } from '../../sounds';
import { LocalVideoTrack, Track } from '../../../media/livekitClient';
import { currentMediaRoom, setMicrophoneMuted } from './mediaRoom';
import { voiceDebug } from './voiceDebugLog';
import { sessionMicrophone } from './voiceJoin';

type VoiceSound = 'voice-mute' | 'voice-unmute' | 'voice-deafen' | 'voice-undeafen' | 'voice-ptt-activate' | 'voice-ptt-deactivate';

const SOUND_SWITCHES: Record<VoiceSound, keyof Settings> = {
  'voice-mute': 'soundVoiceMute',
  'voice-unmute': 'soundVoiceUnmute',
  'voice-deafen': 'soundVoiceDeafen',
  'voice-undeafen': 'soundVoiceUndeafen',
  'voice-ptt-activate': 'soundVoicePTTActivate',
  'voice-ptt-deactivate': 'soundVoicePTTDeactivate',
};

function playVoiceSound(sound: VoiceSound): void {
  const settings = getSettings();
  if (!settings.notificationsEnabled || settings.streamerModeDisableSounds || settings[SOUND_SWITCHES[sound]] !== true) return;
  void playNotificationSound(sound, settings.soundVolumes?.[sound] ?? 60);
}

export interface MicrophoneGateInput {
  selfMuted: boolean;
  selfDeafened: boolean;
  pushToTalkPressed: boolean;
  pushToTalk: boolean;
  inChannel: boolean;
  serverMuted: boolean;
}

/** The local track carries sound only when nothing of the user's own or a moderator's silences it. */
export function microphoneOpen(input: MicrophoneGateInput): boolean {
  if (input.selfMuted || input.selfDeafened || input.serverMuted) return false;
  return !(input.pushToTalk && input.inChannel && !input.pushToTalkPressed);
}

/** Applies the current switches to the local track and the publication. */
export function applyMicrophoneGate(): void {
  const voice = useVoiceStore.getState();
  const open = microphoneOpen({
    selfMuted: voice.selfMuted,
    selfDeafened: voice.selfDeafened,
    pushToTalkPressed: voice.pushToTalkPressed,
    pushToTalk: getSettings().voiceInputMode === 'push_to_talk',
    inChannel: voice.activeChannelId != null,
    serverMuted: selfVoiceUser(voice)?.serverMuted === true,
  });
  const microphone = sessionMicrophone();
  if (microphone) microphone.track.enabled = open;
  if (useMediaSessionStore.getState().activeSession) void setMicrophoneMuted(!open);
}

function announceSelfState(): void {
  const voice = useVoiceStore.getState();
  if (voice.activeChannelId && voice.voiceServerUrl) {
    emitVoiceState(voice.activeChannelId, { muted: voice.selfMuted, deafened: voice.selfDeafened }, voice.voiceServerUrl);
  }
  useSettingsStore.getState().updateSettings({ voiceMuted: voice.selfMuted, voiceDeafened: voice.selfDeafened });
  applyMicrophoneGate();
}

export function toggleMute(): void {
  const voice = useVoiceStore.getState();
  if (voice.selfDeafened) {
    // Unmuting while deafened undeafens too: one cannot speak into a call one cannot hear.
    voice.setSelfState({ selfMuted: false, selfDeafened: false, mutedBeforeDeafen: false });
    playVoiceSound('voice-unmute');
  } else {
    const selfMuted = !voice.selfMuted;
    voice.setSelfState({ selfMuted });
    playVoiceSound(selfMuted ? 'voice-mute' : 'voice-unmute');
  }
  announceSelfState();
}

export function toggleDeafen(): void {
  const voice = useVoiceStore.getState();
  if (voice.selfDeafened) {
    voice.setSelfState({ selfDeafened: false, selfMuted: voice.mutedBeforeDeafen });
    playVoiceSound('voice-undeafen');
  } else {
    voice.setSelfState({ selfDeafened: true, mutedBeforeDeafen: voice.selfMuted, selfMuted: true });
    playVoiceSound('voice-deafen');
  }
  announceSelfState();
}

export function pressPushToTalk(): void {
  const voice = useVoiceStore.getState();
  // A key held while the join is still publishing counts too: the session applies it once it starts.
  if (voice.pushToTalkPressed || !(voice.activeChannelId ?? voice.pendingChannelId)) return;
  voice.setSelfState({ pushToTalkPressed: true });
  applyMicrophoneGate();
  playVoiceSound('voice-ptt-activate');
}

export function releasePushToTalk(): void {
  const voice = useVoiceStore.getState();
  if (!voice.pushToTalkPressed) return;
  voice.setSelfState({ pushToTalkPressed: false });
  applyMicrophoneGate();
  if (voice.activeChannelId) playVoiceSound('voice-ptt-deactivate');
}

export const CAMERA_TRACK = 'wrenhold:voice:camera';

export async function startCamera(deviceId?: string): Promise<boolean> {
  const room = currentMediaRoom();
  if (!room) return false;
  try {
    const stream = await navigator.mediaDevices.getUserMedia({ video: deviceId ? { deviceId: { exact: deviceId } } : true, audio: false });
    const [track] = stream.getVideoTracks();
    if (!track) return false;
    const local = new LocalVideoTrack(track);
    await room.localParticipant.publishTrack(local, {
      name: CAMERA_TRACK,
      source: Track.Source.Camera,
      stream: 'camera',
      videoEncoding: { maxBitrate: 1_500_000, maxFramerate: 30, priority: 'medium' },
    });
    useMediaSessionStore.getState().patch({ isCameraEnabled: true, localCameraStream: stream });
    return true;
  } catch (error) {
    voiceDebug('camera failed', { error: String(error) });
    return false;
  }
}

export async function stopCamera(): Promise<void> {
  const room = currentMediaRoom();
  const stream = useMediaSessionStore.getState().localCameraStream;
  if (room) {
    const publication = room.localParticipant.getTrackPublication(Track.Source.Camera);
    if (publication?.track) await room.localParticipant.unpublishTrack(publication.track).catch(() => undefined);
  }
  stream?.getTracks().forEach((track) => track.stop());
  useMediaSessionStore.getState().patch({ isCameraEnabled: false, localCameraStream: null });
}

export function toggleCamera(): Promise<unknown> {
  return useMediaSessionStore.getState().isCameraEnabled ? stopCamera() : startCamera();
}
