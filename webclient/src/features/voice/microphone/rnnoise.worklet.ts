// Runs on the audio thread: RNNoise noise suppression. The compiled model arrives once by
// port message; until it is instantiated the microphone passes through unchanged.
import { FRAME_SIZE, FrameRing } from './frameRing';
import { instantiateRnnoise, type RnnoiseInstance } from './rnnoiseModule';

class RnnoiseProcessor extends AudioWorkletProcessor {
  private readonly ring = new FrameRing();
  private model: RnnoiseInstance | null = null;
  private denoise: ((frame: Float32Array) => void) | null = null;

  constructor(options?: { processorOptions?: unknown }) {
    super(options);
    this.port.onmessage = (event: MessageEvent) => {
      const data = event.data as { module?: unknown; close?: unknown };
      if (data?.module instanceof WebAssembly.Module) {
        void instantiateRnnoise(data.module).then(
          (model) => {
            this.model = model;
            this.denoise = (frame) => model.processFrame(frame);
            this.port.postMessage({ ready: true });
          },
          (error: unknown) => this.port.postMessage({ ready: false, error: String(error) }),
        );
      }
      if (data?.close === true) {
        this.denoise = null;
        this.model?.destroy();
        this.model = null;
      }
    };
  }

  process(inputs: Float32Array[][], outputs: Float32Array[][]): boolean {
    const input = inputs[0]?.[0];
    const output = outputs[0] ?? [];
    const first = output[0];
    if (!first) return true;
    if (!input) first.fill(0);
    else this.ring.process(input, first, this.denoise);
    for (let c = 1; c < output.length; c += 1) output[c].set(first);
    return true;
  }
}

registerProcessor('rnnoise-processor', RnnoiseProcessor);
export { FRAME_SIZE };
