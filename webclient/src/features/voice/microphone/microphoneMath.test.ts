import { describe, expect, it } from 'vitest';
import { FRAME_SIZE, FrameRing, RING_SIZE, SAMPLE_SCALE, SampleRing } from './frameRing';
import { blockRms, clampThresholdDb, dbToLinear, gateBlock, type GateState } from './gateMath';

const RATE = 48_000;
const block = (value: number, length = 128) => new Float32Array(length).fill(value);

describe('noise gate', () => {
  it.each([
    { db: -40, linear: 0.01 },
    { db: -20, linear: 0.1 },
    { db: 0, linear: 1 },
  ])('$db dB is $linear linear', ({ db, linear }) => {
    expect(dbToLinear(db)).toBeCloseTo(linear, 10);
  });

  it.each([
    { db: -80, clamped: -60 },
    { db: 0, clamped: -10 },
    { db: -35, clamped: -35 },
    { db: Number.NaN, clamped: -40 },
  ])('a live threshold of $db dB becomes $clamped', ({ db, clamped }) => {
    expect(clampThresholdDb(db)).toBe(clamped);
  });

  it('measures the RMS over every channel of the block', () => {
    expect(blockRms([block(0.5), block(-0.5)])).toBeCloseTo(0.5);
    expect(blockRms([block(1, 2), new Float32Array([0, 0])])).toBeCloseTo(Math.SQRT1_2);
  });

  it('opens with the 10 ms attack on a loud block and re-arms a 100 ms hold', () => {
    const state: GateState = { gain: 0, holdSamples: 0 };
    const out = [new Float32Array(128)];
    gateBlock(state, [block(0.5)], out, dbToLinear(-40), RATE);
    const attack = Math.exp(-1 / (RATE * 0.01));
    expect(out[0][0]).toBeCloseTo(0.5 * (1 - attack), 8);
    expect(state.gain).toBeCloseTo(1 - attack ** 128, 8);
    expect(state.holdSamples).toBe(4_800 - 128);
  });

  it('keeps the gain during the hold after speech, then releases with 200 ms', () => {
    const state: GateState = { gain: 1, holdSamples: 0 };
    const quiet = [block(0.001)];
    const out = [new Float32Array(128)];
    gateBlock(state, [block(0.5)], out, dbToLinear(-40), RATE);
    for (let i = 0; i < 36; i += 1) gateBlock(state, quiet, out, dbToLinear(-40), RATE);
    // 37 blocks = 4,736 samples, still inside the 4,800-sample hold
    expect(state.gain).toBeCloseTo(1, 6);
    gateBlock(state, quiet, out, dbToLinear(-40), RATE);
    const release = Math.exp(-1 / (RATE * 0.2));
    expect(state.gain).toBeCloseTo(release ** (128 - 64), 6);
  });

  it('a block exactly at the threshold counts as open', () => {
    const state: GateState = { gain: 0, holdSamples: 0 };
    gateBlock(state, [block(0.01)], [new Float32Array(128)], Math.fround(0.01), RATE);
    expect(state.holdSamples).toBeGreaterThan(0);
  });
});

describe('RNNoise frames and rings', () => {
  it('a ring hands out nothing until a whole request is there, and keeps order', () => {
    const ring = new SampleRing(8);
    ring.push([1, 2, 3]);
    const target = new Float32Array(4);
    expect(ring.pull(target)).toBe(false);
    ring.push([4, 5]);
    expect(ring.pull(target)).toBe(true);
    expect([...target]).toEqual([1, 2, 3, 4]);
    expect(ring.available).toBe(1);
  });

  it('a full ring drops its oldest samples', () => {
    const ring = new SampleRing(4);
    ring.push([1, 2, 3, 4, 5, 6]);
    const target = new Float32Array(4);
    ring.pull(target);
    expect([...target]).toEqual([3, 4, 5, 6]);
  });

  it('passes the input through until the model is ready', () => {
    const ring = new FrameRing();
    const out = new Float32Array(128);
    ring.process(block(0.25), out, null);
    expect(out[0]).toBe(0.25);
  });

  it('gives the model whole 480-sample frames scaled by 32,768, and scales the answer back', () => {
    const frames: number[][] = [];
    const ring = new FrameRing();
    const out = new Float32Array(128);
    const outputs: number[] = [];
    for (let i = 0; i < 4; i += 1) {
      ring.process(block(0.5), out, (frame) => {
        frames.push([frame.length, frame[0]]);
        frame.fill(SAMPLE_SCALE / 4);
      });
      outputs.push(out[0]);
    }
    // 3 blocks (384 samples) are not a frame yet: raw input; the 4th completes one and is served from it.
    expect(frames).toEqual([[FRAME_SIZE, 0.5 * SAMPLE_SCALE]]);
    expect(outputs).toEqual([0.5, 0.5, 0.5, 0.25]);
    expect(RING_SIZE).toBe(7_680);
  });
});
