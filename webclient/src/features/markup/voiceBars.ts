// The bars of the voice-message player: root mean square of equal parts of the first
// channel, smoothed with the neighbours and scaled to the loudest.

export const BAR_COUNT = 40;
export const FALLBACK_BAR = 0.4;
const MIN_BAR = 0.15;
const MIN_PEAK = 0.001;

export function computeBars(samples: Float32Array | null, count: number = BAR_COUNT): number[] {
  if (!samples || samples.length === 0) return new Array<number>(count).fill(FALLBACK_BAR);
  const rms: number[] = [];
  for (let bar = 0; bar < count; bar += 1) {
    const start = Math.floor((bar * samples.length) / count);
    const end = Math.max(start + 1, Math.floor(((bar + 1) * samples.length) / count));
    let sum = 0;
    for (let at = start; at < end && at < samples.length; at += 1) sum += samples[at] * samples[at];
    rms.push(Math.sqrt(sum / (end - start)));
  }
  const smoothed = rms.map((value, index) => ((rms[index - 1] ?? value) + value + (rms[index + 1] ?? value)) / 3);
  const peak = Math.max(MIN_PEAK, ...smoothed);
  return smoothed.map((value) => Math.max(MIN_BAR, value / peak));
}

export const SPEEDS = [0.75, 1, 1.5, 2] as const;
export const SEEK_STEP_SECONDS = 2;

export function formatElapsed(seconds: number): string {
  if (!Number.isFinite(seconds) || seconds < 0) return '--:--';
  const whole = Math.floor(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}
