// RNNoise wants 480-sample frames; the audio thread delivers 128-sample blocks. Two rings of
// 7,680 samples sit in between, and until enough processed audio is ready the input goes
// through unchanged so the microphone never drops out.

export const FRAME_SIZE = 480;
export const RING_SIZE = 7_680;
/** RNNoise works on 16-bit sample magnitudes. */
export const SAMPLE_SCALE = 32_768;

export class SampleRing {
  private readonly data: Float32Array;
  private start = 0;
  private count = 0;

  constructor(capacity: number) {
    this.data = new Float32Array(capacity);
  }

  get available(): number {
    return this.count;
  }

  /** Appends samples; when full, the oldest samples make room (latency stays bounded). */
  push(samples: ArrayLike<number>, length = samples.length): void {
    const capacity = this.data.length;
    for (let i = 0; i < length; i += 1) {
      this.data[(this.start + this.count) % capacity] = samples[i];
      if (this.count < capacity) this.count += 1;
      else this.start = (this.start + 1) % capacity;
    }
  }

  /** Moves `target.length` samples out; false (and nothing moved) when fewer are there. */
  pull(target: Float32Array): boolean {
    if (this.count < target.length) return false;
    const capacity = this.data.length;
    for (let i = 0; i < target.length; i += 1) target[i] = this.data[(this.start + i) % capacity];
    this.start = (this.start + target.length) % capacity;
    this.count -= target.length;
    return true;
  }
}

/** Processes one frame in place (values already scaled to 16-bit magnitude). */
export type FrameDenoiser = (frame: Float32Array) => void;

export class FrameRing {
  private readonly input = new SampleRing(RING_SIZE);
  private readonly output = new SampleRing(RING_SIZE);
  private readonly frame = new Float32Array(FRAME_SIZE);

  /**
   * Feeds one mono block and writes one block of output: denoised when the model is ready and
   * enough has been processed, else the input itself.
   */
  process(block: Float32Array, out: Float32Array, denoise: FrameDenoiser | null): void {
    if (!denoise) {
      out.set(block);
      return;
    }
    this.input.push(block);
    while (this.input.pull(this.frame)) {
      for (let i = 0; i < FRAME_SIZE; i += 1) this.frame[i] *= SAMPLE_SCALE;
      denoise(this.frame);
      for (let i = 0; i < FRAME_SIZE; i += 1) this.frame[i] /= SAMPLE_SCALE;
      this.output.push(this.frame);
    }
    if (!this.output.pull(out)) out.set(block);
  }
}
