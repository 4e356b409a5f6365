// Plays the microphones of the others in the room. For now one hidden autoplaying <audio> per
// member; the layered playback units with per-member volume take this place later, behind
// the same two calls.
import { useVoiceStore, type VoiceUser } from '../../stores/voiceStore';

const players = new Map<string, HTMLAudioElement>();
let outputDeviceId: string | null = null;

/** A member is heard only when none of their own or the moderators' switches silence them. */
export function isSilenced(user: VoiceUser | undefined, selfDeafened: boolean): boolean {
  if (selfDeafened) return true;
  if (!user) return false;
  return user.muted === true || user.deafened === true || user.serverMuted === true || user.serverDeafened === true;
}

/** Id suffix of a share's sound: it stays audible while deafened, as a share is watched on purpose. */
export const SCREEN_AUDIO_SUFFIX = ':screen-share';

function applyMute(participantId: string, element: HTMLAudioElement): void {
  if (participantId.endsWith(SCREEN_AUDIO_SUFFIX)) {
    element.muted = false;
    return;
  }
  const voice = useVoiceStore.getState();
  element.muted = isSilenced(voice.users[participantId], voice.selfDeafened);
}

type SinkElement = HTMLAudioElement & { setSinkId?: (id: string) => Promise<void> };

function applySink(element: SinkElement): void {
  if (!outputDeviceId || typeof element.setSinkId !== 'function') return;
  // An output that vanished keeps the default device rather than silence.
  element.setSinkId(outputDeviceId).catch(() => element.setSinkId?.('').catch(() => undefined));
}

export function attachRemoteAudio(participantId: string, stream: MediaStream): void {
  detachRemoteAudio(participantId);
  const element = document.createElement('audio');
  element.autoplay = true;
  element.hidden = true;
  element.dataset.voiceParticipant = participantId;
  element.srcObject = stream;
  applyMute(participantId, element);
  applySink(element);
  document.body.appendChild(element);
  void element.play().catch(() => {
    // Autoplay refused until the user touches the page: try once more on the first gesture.
    window.addEventListener('pointerdown', () => void element.play().catch(() => undefined), { once: true });
  });
  players.set(participantId, element);
}

export function detachRemoteAudio(participantId: string): void {
  const element = players.get(participantId);
  if (!element) return;
  element.pause();
  element.srcObject = null;
  element.remove();
  players.delete(participantId);
}

export function detachAllRemoteAudio(): void {
  for (const id of [...players.keys()]) detachRemoteAudio(id);
}

export function setRemoteAudioOutput(deviceId: string | null): void {
  outputDeviceId = deviceId;
  players.forEach((element) => applySink(element));
}

// Mute and deafen switches change while playing: follow them.
useVoiceStore.subscribe((state, previous) => {
  if (state.users === previous.users && state.selfDeafened === previous.selfDeafened) return;
  players.forEach((element, participantId) => applyMute(participantId, element));
});
