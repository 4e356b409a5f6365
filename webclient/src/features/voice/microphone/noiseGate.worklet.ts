// Runs on the audio thread: the noise gate. Threshold changes arrive as port messages.
import { clampThresholdDb, dbToLinear, DEFAULT_THRESHOLD_DB, gateBlock, type GateState } from './gateMath';

class NoiseGateProcessor extends AudioWorkletProcessor {
  private threshold = dbToLinear(DEFAULT_THRESHOLD_DB);
  private readonly state: GateState = { gain: 0, holdSamples: 0 };

  constructor(options?: { processorOptions?: unknown }) {
    super(options);
    const initial = (options?.processorOptions as { thresholdDb?: number } | undefined)?.thresholdDb;
    if (typeof initial === 'number') this.threshold = dbToLinear(clampThresholdDb(initial));
    this.port.onmessage = (event: MessageEvent) => {
      const data = event.data as { thresholdDb?: unknown };
      if (typeof data?.thresholdDb === 'number') this.threshold = dbToLinear(clampThresholdDb(data.thresholdDb));
    };
  }

  process(inputs: Float32Array[][], outputs: Float32Array[][]): boolean {
    const input = inputs[0] ?? [];
    const output = outputs[0] ?? [];
    if (input.length === 0) {
      output.forEach((channel) => channel.fill(0));
      return true;
    }
    gateBlock(this.state, input, output, this.threshold, sampleRate);
    return true;
  }
}

registerProcessor('noise-gate-processor', NoiseGateProcessor);
