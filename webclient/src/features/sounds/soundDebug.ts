import { LOCAL_KEYS } from '../../storage/keys';
import { removeItem, writeItem } from '../../storage/webStorage';
import { getSoundPlayer, playNotificationSound } from './notificationSound';

const MIN_BEEP_MS = 50;

interface SoundDebugGlobal {
  enable(): void;
  disable(): void;
  test(type?: string, volume?: number): Promise<boolean>;
  beep(frequency?: number, durationMs?: number, gain?: number): Promise<void>;
  state(): { unlocked: boolean; listenersAttached: boolean; queued: unknown };
}

declare global {
  interface Window {
    __wrenholdSoundDebug?: SoundDebugGlobal;
  }
}

async function beep(frequency = 440, durationMs = 400, gain = 0.1): Promise<void> {
  const AudioContextClass = window.AudioContext;
  if (!AudioContextClass) return;
  const context = new AudioContextClass();
  const oscillator = context.createOscillator();
  const volume = context.createGain();
  oscillator.type = 'sine';
  oscillator.frequency.value = frequency;
  volume.gain.value = gain;
  oscillator.connect(volume).connect(context.destination);
  const seconds = Math.max(MIN_BEEP_MS, durationMs) / 1000;
  oscillator.start();
  oscillator.stop(context.currentTime + seconds);
  await new Promise<void>((resolve) => {
    oscillator.onended = () => resolve();
  });
  await context.close();
}

/** Console helpers for diagnosing "I hear nothing" reports. */
export function installSoundDebugGlobal(): void {
  window.__wrenholdSoundDebug = {
    enable: () => writeItem('local', LOCAL_KEYS.soundDebug, '1'),
    disable: () => removeItem('local', LOCAL_KEYS.soundDebug),
    test: (type = 'message-in-channel', volume = 60) => playNotificationSound(type, volume),
    beep,
    state: () => getSoundPlayer().state(),
  };
}
