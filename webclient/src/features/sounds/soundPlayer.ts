import { isSoundEventType, type SoundEventType } from './soundFiles';

export interface PlayableAudio {
  volume: number;
  play(): Promise<void>;
}

export interface SoundPlayerDeps {
  createAudio: (url: string) => PlayableAudio;
  /** Where the first user gesture is listened for. */
  gestureTarget: Pick<EventTarget, 'addEventListener' | 'removeEventListener'>;
  warn: (message: string) => void;
  debug: (message: string, detail?: unknown) => void;
  candidates: (type: SoundEventType) => string[];
}

export interface QueuedSound {
  type: SoundEventType;
  volumePercent: number;
}

export interface SoundPlayerState {
  unlocked: boolean;
  listenersAttached: boolean;
  queued: QueuedSound | null;
}

const GESTURE_EVENTS = ['pointerdown', 'keydown'] as const;

export function clampVolumePercent(value: number): number {
  if (!Number.isFinite(value)) return 0;
  return Math.min(100, Math.max(0, value));
}

/**
 * Browsers refuse audio until the user has interacted with the page. Until the first
 * pointer-down or key-down only the latest request is kept; it plays right after that
 * gesture, so a burst of notifications at start-up does not turn into a burst of sound.
 */
export function createSoundPlayer(deps: SoundPlayerDeps) {
  const state: SoundPlayerState = { unlocked: false, listenersAttached: false, queued: null };
  const warnedTypes = new Set<SoundEventType>();

  async function playNow(type: SoundEventType, volumePercent: number): Promise<boolean> {
    for (const url of deps.candidates(type)) {
      try {
        const audio = deps.createAudio(url);
        audio.volume = volumePercent / 100;
        await audio.play();
        deps.debug('played', { type, url, volumePercent });
        return true;
      } catch (error) {
        deps.debug('candidate failed', { type, url, error });
      }
    }
    if (!warnedTypes.has(type)) {
      warnedTypes.add(type);
      deps.warn(`[sounds] no playable file for "${type}"`);
    }
    return false;
  }

  const onGesture = () => {
    detachListeners();
    state.unlocked = true;
    const queued = state.queued;
    state.queued = null;
    if (queued) void playNow(queued.type, queued.volumePercent);
  };

  function attachListeners(): void {
    if (state.listenersAttached || state.unlocked) return;
    GESTURE_EVENTS.forEach((name) => deps.gestureTarget.addEventListener(name, onGesture, true));
    state.listenersAttached = true;
  }

  function detachListeners(): void {
    if (!state.listenersAttached) return;
    GESTURE_EVENTS.forEach((name) => deps.gestureTarget.removeEventListener(name, onGesture, true));
    state.listenersAttached = false;
  }

  function play(type: string, volumePercent = 100): Promise<boolean> {
    if (!isSoundEventType(type)) return Promise.resolve(false);
    const volume = clampVolumePercent(volumePercent);
    if (volume === 0) return Promise.resolve(false);
    if (!state.unlocked) {
      state.queued = { type, volumePercent: volume };
      attachListeners();
      deps.debug('queued until first gesture', state.queued);
      return Promise.resolve(false);
    }
    return playNow(type, volume);
  }

  return {
    play,
    attachListeners,
    state: (): SoundPlayerState => ({ ...state, queued: state.queued ? { ...state.queued } : null }),
  };
}

export type SoundPlayer = ReturnType<typeof createSoundPlayer>;
