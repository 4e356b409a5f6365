// Opens the microphone and, when the noise gate or suppression is on, runs it through an
// audio context: gate worklet, then RNNoise worklet, into the track that is published.
import rnnoiseWasmUrl from '@jitsi/rnnoise-wasm/dist/rnnoise.wasm?url';
import noiseGateWorkletUrl from './noiseGate.worklet.ts?worker&url';
import rnnoiseWorkletUrl from './rnnoise.worklet.ts?worker&url';
import { clampThresholdDb } from './gateMath';

export interface MicrophoneChoice {
  deviceId: string | null;
  noiseGate: boolean;
  noiseGateThresholdDb: number;
  noiseSuppression: boolean;
}

export interface ProcessedMicrophone {
  track: MediaStreamTrack;
  stream: MediaStream;
  /** The raw device stream under the processing. */
  deviceStream: MediaStream;
  setThreshold(db: number): void;
  release(): void;
}

const CONSTRAINT_ERRORS = new Set(['OverconstrainedError', 'ConstraintNotSatisfiedError', 'NotFoundError']);

/** The chosen input, or the default one when the chosen device is gone or cannot satisfy it. */
export async function openInputDevice(deviceId: string | null, media: Pick<MediaDevices, 'getUserMedia'> = navigator.mediaDevices): Promise<MediaStream> {
  const base = { echoCancellation: true, noiseSuppression: false, autoGainControl: true };
  if (!deviceId) return media.getUserMedia({ audio: base, video: false });
  try {
    return await media.getUserMedia({ audio: { ...base, deviceId: { exact: deviceId } }, video: false });
  } catch (error) {
    const name = (error as { name?: unknown } | null)?.name;
    if (typeof name === 'string' && CONSTRAINT_ERRORS.has(name)) return media.getUserMedia({ audio: base, video: false });
    throw error;
  }
}

let compiledModel: Promise<WebAssembly.Module> | null = null;

/**
 * The bytes of one of the app's own assets. The desktop window serves the app from its own
 * scheme, where its engine refuses fetch() but answers XMLHttpRequest, so the model is read
 * this way in every window.
 */
export function loadAppAsset(url: string): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('GET', url);
    request.responseType = 'arraybuffer';
    // A custom scheme reports no HTTP status: 0 with a body is a success there.
    request.onload = () =>
      (request.status === 200 || request.status === 0) && request.response instanceof ArrayBuffer && request.response.byteLength > 0
        ? resolve(request.response)
        : reject(new Error(`RNNoise model answered ${request.status}`));
    request.onerror = () => reject(new Error('RNNoise model could not be read'));
    request.send();
  });
}

/** The RNNoise model, read from the app's own origin and compiled once per page. */
function rnnoiseModel(): Promise<WebAssembly.Module> {
  compiledModel ??= loadAppAsset(rnnoiseWasmUrl)
    .then((bytes) => WebAssembly.compile(bytes))
    .catch((error: unknown) => {
      compiledModel = null;
      throw error;
    });
  return compiledModel;
}

const workletModules = new WeakMap<BaseAudioContext, Promise<void>>();

export async function openProcessedMicrophone(choice: MicrophoneChoice, log: (event: string, detail?: Record<string, unknown>) => void): Promise<ProcessedMicrophone> {
  const deviceStream = await openInputDevice(choice.deviceId);
  const rawTrack = deviceStream.getAudioTracks()[0];
  const stopDevice = () => deviceStream.getTracks().forEach((track) => track.stop());
  if (!rawTrack) {
    stopDevice();
    throw Object.assign(new Error('The input device gave no audio track'), { name: 'NotFoundError' });
  }
  if (!choice.noiseGate && !choice.noiseSuppression) {
    return { track: rawTrack, stream: deviceStream, deviceStream, setThreshold: () => undefined, release: stopDevice };
  }

  const context = new AudioContext({ sampleRate: 48_000, latencyHint: 'interactive' });
  const resume = () => {
    if (context.state === 'suspended') void context.resume().catch(() => undefined);
  };
  const onVisible = () => document.visibilityState === 'visible' && resume();
  context.addEventListener('statechange', resume);
  document.addEventListener('visibilitychange', onVisible);
  window.addEventListener('focus', resume);

  let gate: AudioWorkletNode | null = null;
  let suppressor: AudioWorkletNode | null = null;
  const source = context.createMediaStreamSource(deviceStream);
  const destination = context.createMediaStreamDestination();
  try {
    let loading = workletModules.get(context);
    if (!loading) {
      loading = Promise.all([context.audioWorklet.addModule(noiseGateWorkletUrl), context.audioWorklet.addModule(rnnoiseWorkletUrl)]).then(() => undefined);
      workletModules.set(context, loading);
    }
    await loading;
    let tail: AudioNode = source;
    if (choice.noiseGate) {
      gate = new AudioWorkletNode(context, 'noise-gate-processor', {
        numberOfOutputs: 1,
        outputChannelCount: [1],
        processorOptions: { thresholdDb: clampThresholdDb(choice.noiseGateThresholdDb) },
      });
      tail.connect(gate);
      tail = gate;
    }
    if (choice.noiseSuppression) {
      const node = new AudioWorkletNode(context, 'rnnoise-processor', { numberOfOutputs: 1, outputChannelCount: [1] });
      suppressor = node;
      tail.connect(node);
      tail = node;
      // The worklet passes audio through until the model arrives.
      rnnoiseModel().then(
        (module) => node.port.postMessage({ module }),
        (error: unknown) => log('rnnoise model unavailable', { error: String(error) }),
      );
      node.port.onmessage = (event: MessageEvent) => log('rnnoise worklet', event.data as Record<string, unknown>);
    }
    tail.connect(destination);
  } catch (error) {
    // Without worklets the raw microphone is still better than none.
    log('microphone processing unavailable', { error: String(error) });
    void context.close().catch(() => undefined);
    document.removeEventListener('visibilitychange', onVisible);
    window.removeEventListener('focus', resume);
    return { track: rawTrack, stream: deviceStream, deviceStream, setThreshold: () => undefined, release: stopDevice };
  }
  resume();
  const track = destination.stream.getAudioTracks()[0];
  return {
    track,
    stream: destination.stream,
    deviceStream,
    setThreshold: (db) => gate?.port.postMessage({ thresholdDb: clampThresholdDb(db) }),
    release: () => {
      suppressor?.port.postMessage({ close: true });
      document.removeEventListener('visibilitychange', onVisible);
      window.removeEventListener('focus', resume);
      context.removeEventListener('statechange', resume);
      track.stop();
      stopDevice();
      void context.close().catch(() => undefined);
    },
  };
}
