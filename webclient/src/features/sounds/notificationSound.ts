import { LOCAL_KEYS } from '../../storage/keys';
import { readItem } from '../../storage/webStorage';
import { createSoundPlayer, type SoundPlayer } from './soundPlayer';
import { soundCandidates } from './soundCandidates';

const soundDebugOn = () => readItem('local', LOCAL_KEYS.soundDebug) === '1';

let player: SoundPlayer | null = null;

export function getSoundPlayer(): SoundPlayer {
  if (!player) {
    player = createSoundPlayer({
      createAudio: (url) => new Audio(url),
      gestureTarget: window,
      warn: (message) => console.warn(message),
      debug: (message, detail) => {
        if (soundDebugOn()) console.debug(`[sounds] ${message}`, detail);
      },
      candidates: soundCandidates,
    });
  }
  return player;
}

/** Plays the sound of an event type at 0..100 percent; 0 plays nothing. */
export function playNotificationSound(type: string, volumePercent = 100): Promise<boolean> {
  return getSoundPlayer().play(type, volumePercent);
}
