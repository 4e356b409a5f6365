import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { FRAME_SIZE } from './frameRing';
import { instantiateRnnoise } from './rnnoiseModule';

const wasmPath = createRequire(import.meta.url).resolve('@jitsi/rnnoise-wasm/dist/rnnoise.wasm');

/** A fixed pseudo-random hiss at 16-bit magnitude. */
function hiss(seed: number): Float32Array {
  let value = seed;
  return new Float32Array(FRAME_SIZE).map(() => {
    value = (value * 1_103_515_245 + 12_345) % 2_147_483_648;
    return (value / 2_147_483_648 - 0.5) * 3_000;
  });
}
const energy = (frame: Float32Array) => frame.reduce((sum, sample) => sum + sample * sample, 0);

describe('the RNNoise build, driven without its generated loader', () => {
  it('instantiates from the shipped module and turns steady hiss down', async () => {
    const model = await instantiateRnnoise(await WebAssembly.compile(readFileSync(wasmPath)));
    for (let i = 1; i <= 30; i += 1) model.processFrame(hiss(i));
    const frame = hiss(99);
    const before = energy(frame);
    model.processFrame(frame);
    expect(energy(frame)).toBeLessThan(before);
    model.destroy();
  });
});
