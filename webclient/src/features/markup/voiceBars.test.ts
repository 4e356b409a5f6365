import { describe, expect, it } from 'vitest';
import { computeBars, formatElapsed } from './voiceBars';

describe('voice bars', () => {
  it('follows the loudness of a generated waveform', () => {
    // Silence for the first half, a sine that grows over the second half.
    const samples = new Float32Array(8_000);
    for (let at = 4_000; at < samples.length; at += 1) samples[at] = ((at - 4_000) / 4_000) * Math.sin(at / 5);
    const bars = computeBars(samples);
    expect(bars).toHaveLength(40);
    expect(Math.max(...bars)).toBeCloseTo(1, 5);
    expect(bars.slice(0, 18).every((bar) => bar === 0.15)).toBe(true);
    expect(bars[39]).toBeGreaterThan(bars[30]);
    expect(bars[30]).toBeGreaterThan(bars[22]);
  });

  it('smooths with neighbours, a missing one counting as the bar itself', () => {
    const samples = new Float32Array([0, 0, 1, 1]);
    expect(computeBars(samples, 4)).toEqual([0.15, 1 / 3, 2 / 3, 1]);
  });

  it('draws every bar at 0.4 when nothing was decoded', () => {
    expect(computeBars(null)).toEqual(new Array(40).fill(0.4));
  });

  it.each([
    [0, '0:00'],
    [65.9, '1:05'],
    [Number.NaN, '--:--'],
  ])('elapsed %s reads %s', (seconds, expected) => {
    expect(formatElapsed(seconds)).toBe(expected);
  });
});
