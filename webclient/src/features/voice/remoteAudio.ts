// Plays what the others in the room send. Microphones go through the layered playback units
// (per-member volume up to 300 %, blocked members silent); a shared screen's sound plays on a
// plain element, at full volume and through deafen, because a share is watched on purpose.
import { getSettings } from '../../stores/settingsStore';
import { useVoiceStore, type VoiceUser } from '../../stores/voiceStore';
import { isBlocked, onBlockedUsersChange } from './blocked/blockedUsers';
import { createPlaybackRegistry } from './playback/playbackRegistry';

let outputDeviceId: string | null = null;

/** A member is heard only when none of their own or the moderators' switches silence them. */
export function isSilenced(user: VoiceUser | undefined, selfDeafened: boolean): boolean {
  if (selfDeafened) return true;
  if (!user) return false;
  return user.muted === true || user.deafened === true || user.serverMuted === true || user.serverDeafened === true;
}

/** Id suffix of a share's sound. */
export const SCREEN_AUDIO_SUFFIX = ':screen-share';

const microphones = createPlaybackRegistry({
  getInputs: () => {
    const voice = useVoiceStore.getState();
    return {
      blocked: (userId) => isBlocked(userId),
      // The device's stored map is the base; the voice store holds what changed or loaded since.
      volumes: { ...getSettings().voiceUserVolumes, ...voice.peerVolumeByUser },
      users: voice.users,
      selfDeafened: voice.selfDeafened,
      outputDeviceId,
    };
  },
});

const sharePlayers = new Map<string, HTMLAudioElement>();

type SinkElement = HTMLAudioElement & { setSinkId?: (id: string) => Promise<void> };

function applySink(element: SinkElement): void {
  if (typeof element.setSinkId !== 'function') return;
  // An output that vanished keeps the default device rather than silence.
  element.setSinkId(outputDeviceId ?? 'default').catch(() => element.setSinkId?.('default').catch(() => undefined));
}

function attachShareAudio(playerId: string, stream: MediaStream): void {
  detachShareAudio(playerId);
  const element = document.createElement('audio');
  element.autoplay = true;
  element.hidden = true;
  element.dataset.voiceParticipant = playerId;
  element.srcObject = stream;
  applySink(element);
  document.body.appendChild(element);
  void element.play().catch(() => {
    // Autoplay refused until the user touches the page: try once more on the first gesture.
    window.addEventListener('pointerdown', () => void element.play().catch(() => undefined), { once: true });
  });
  sharePlayers.set(playerId, element);
}

function detachShareAudio(playerId: string): void {
  const element = sharePlayers.get(playerId);
  if (!element) return;
  element.pause();
  element.srcObject = null;
  element.remove();
  sharePlayers.delete(playerId);
}

export function attachRemoteAudio(participantId: string, stream: MediaStream): void {
  if (participantId.endsWith(SCREEN_AUDIO_SUFFIX)) attachShareAudio(participantId, stream);
  else microphones.add(participantId, stream);
}

export function detachRemoteAudio(participantId: string): void {
  if (participantId.endsWith(SCREEN_AUDIO_SUFFIX)) detachShareAudio(participantId);
  else microphones.remove(participantId);
}

export function detachAllRemoteAudio(): void {
  microphones.clear();
  for (const id of [...sharePlayers.keys()]) detachShareAudio(id);
}

export function setRemoteAudioOutput(deviceId: string | null): void {
  outputDeviceId = deviceId;
  sharePlayers.forEach((element) => applySink(element));
  void microphones.applyAll();
}

/** The playback unit of one member's microphone (for tests and the debug log). */
export const microphonePlayback = (participantId: string) => microphones.unit(participantId);

// Volumes, mute and deafen switches and the block list change while playing: follow them.
useVoiceStore.subscribe((state, previous) => {
  if (state.users === previous.users && state.selfDeafened === previous.selfDeafened && state.peerVolumeByUser === previous.peerVolumeByUser) return;
  void microphones.applyAll();
});
onBlockedUsersChange(() => void microphones.applyAll());
