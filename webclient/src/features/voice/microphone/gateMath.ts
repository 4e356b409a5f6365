// The noise gate's arithmetic, shared by the worklet and the tests. It runs on the audio
// thread for every 128-sample block, so it allocates nothing.

export const DEFAULT_THRESHOLD_DB = -40;
export const MIN_THRESHOLD_DB = -60;
export const MAX_THRESHOLD_DB = -10;
export const HOLD_SECONDS = 0.1;
export const ATTACK_SECONDS = 0.01;
export const RELEASE_SECONDS = 0.2;

export const clampThresholdDb = (db: number): number =>
  Number.isFinite(db) ? Math.min(MAX_THRESHOLD_DB, Math.max(MIN_THRESHOLD_DB, db)) : DEFAULT_THRESHOLD_DB;

export const dbToLinear = (db: number): number => 10 ** (db / 20);

/** Root mean square over every sample of every channel of one block. */
export function blockRms(channels: readonly Float32Array[]): number {
  let sum = 0;
  let count = 0;
  for (const channel of channels) {
    for (let i = 0; i < channel.length; i += 1) sum += channel[i] * channel[i];
    count += channel.length;
  }
  return count === 0 ? 0 : Math.sqrt(sum / count);
}

export interface GateState {
  gain: number;
  /** Samples left before the gate may start closing. */
  holdSamples: number;
}

/**
 * Gates one block in place into `output`. A block at or above the threshold re-arms the hold;
 * while held the gain rises toward 1 with the attack time constant, afterwards it falls toward
 * 0 with the release time constant.
 */
export function gateBlock(state: GateState, input: readonly Float32Array[], output: Float32Array[], thresholdLinear: number, rate: number): void {
  if (blockRms(input) >= thresholdLinear) state.holdSamples = Math.round(HOLD_SECONDS * rate);
  const attack = Math.exp(-1 / (rate * ATTACK_SECONDS));
  const release = Math.exp(-1 / (rate * RELEASE_SECONDS));
  const length = output[0]?.length ?? 0;
  for (let i = 0; i < length; i += 1) {
    if (state.holdSamples > 0) {
      state.gain = 1 - (1 - state.gain) * attack;
      state.holdSamples -= 1;
    } else {
      state.gain *= release;
    }
    for (let c = 0; c < output.length; c += 1) {
      // One mono output fed by the first input channel; extra outputs take their own input if any.
      const source = input[c] ?? input[0];
      output[c][i] = (source ? source[i] : 0) * state.gain;
    }
  }
}
