import { layerVolumes, PLAYBACK_LAYERS } from './layeredVolume';

/** The device every element can always play on. */
export const DEFAULT_SINK_ID = 'default';

/** Marks the page's elements that this module owns, so other code (and tests) can find them. */
export const MANAGED_AUDIO_MARK = 'remote-participant';

export interface PlaybackState {
  stream: MediaStream | null;
  volumePct: number;
  muted: boolean;
  /** null or "" plays on the default device. */
  outputDeviceId: string | null;
}

export interface PlaybackUnit {
  readonly participantId: string;
  readonly elements: readonly HTMLAudioElement[];
  /** Changes any part of the state and applies the whole of it; resolves once applied. */
  update(change: Partial<PlaybackState>): Promise<void>;
  tryPlay(): void;
  destroy(): void;
}

type SinkElement = HTMLAudioElement & { setSinkId?: (sinkId: string) => Promise<void> };

export interface PlaybackUnitOptions {
  /** Where the elements go and whose gestures replay them; the page's by default. */
  document?: Document;
  log?: (message: string, detail?: unknown) => void;
}

const quietLog = (message: string, detail?: unknown) => console.debug(`[voice-playback] ${message}`, detail);

function createElement(doc: Document, participantId: string, layer: number): HTMLAudioElement {
  const element = doc.createElement('audio');
  element.autoplay = true;
  element.hidden = true;
  element.dataset.wrenholdManagedAudio = MANAGED_AUDIO_MARK;
  element.dataset.participantId = participantId;
  element.dataset.volumeLayer = String(layer);
  doc.body.appendChild(element);
  return element;
}

/** Sends the element to the device, or to the default one when that device is gone. */
async function routeToDevice(element: SinkElement, deviceId: string, log: NonNullable<PlaybackUnitOptions['log']>): Promise<void> {
  if (typeof element.setSinkId !== 'function') return;
  try {
    await element.setSinkId(deviceId);
  } catch (error) {
    if (deviceId === DEFAULT_SINK_ID) {
      log('default output device refused', error);
      return;
    }
    log(`output device ${deviceId} failed; playing on the default device`, error);
    try {
      await element.setSinkId(DEFAULT_SINK_ID);
    } catch (fallbackError) {
      log('default output device refused', fallbackError);
    }
  }
}

/**
 * One remote microphone, played through three hidden elements on the same stream so that
 * the listener can turn a member up to 300 %. Browsers may refuse to start audio before the
 * user has interacted with the page, so every pointer-down and key-down asks again.
 */
export function createPlaybackUnit(participantId: string, initial: Partial<PlaybackState> = {}, options: PlaybackUnitOptions = {}): PlaybackUnit {
  const doc = options.document ?? document;
  const log = options.log ?? quietLog;
  const state: PlaybackState = { stream: null, volumePct: 50, muted: false, outputDeviceId: null, ...initial };
  const elements: SinkElement[] = Array.from({ length: PLAYBACK_LAYERS }, (_, layer) => createElement(doc, participantId, layer));
  // The device each element was last sent to: setSinkId interrupts playback, so it is only
  // asked again when the choice changes.
  const routedTo = new Map<SinkElement, string>();
  let destroyed = false;

  const tryPlay = () => {
    for (const element of elements) {
      if (!element.isConnected) continue;
      try {
        const started = element.play() as Promise<void> | undefined;
        started?.catch?.(() => {
          // Refused until the next gesture; the gesture listeners ask again.
        });
      } catch {
        // Same: a refusal is not an error here.
      }
    }
  };

  const apply = async () => {
    const volumes = layerVolumes(state.volumePct);
    const deviceId = state.outputDeviceId || DEFAULT_SINK_ID;
    const routing: Promise<void>[] = [];
    elements.forEach((element, layer) => {
      if (element.srcObject !== state.stream) element.srcObject = state.stream;
      element.volume = volumes[layer];
      element.muted = state.muted || volumes[layer] === 0;
      if (routedTo.get(element) !== deviceId) {
        routedTo.set(element, deviceId);
        routing.push(routeToDevice(element, deviceId, log));
      }
    });
    await Promise.all(routing);
    if (!destroyed) tryPlay();
  };

  const replay = () => tryPlay();
  const view = doc.defaultView;
  view?.addEventListener('pointerdown', replay, true);
  view?.addEventListener('keydown', replay, true);

  void apply();

  return {
    participantId,
    elements,
    update: (change) => {
      if (destroyed) return Promise.resolve();
      Object.assign(state, change);
      return apply();
    },
    tryPlay,
    destroy: () => {
      if (destroyed) return;
      destroyed = true;
      view?.removeEventListener('pointerdown', replay, true);
      view?.removeEventListener('keydown', replay, true);
      for (const element of elements) {
        try {
          element.pause();
        } catch {
          // An element that never played has nothing to stop.
        }
        element.srcObject = null;
        element.remove();
      }
    },
  };
}
