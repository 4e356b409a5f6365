import { DEFAULT_USER_VOLUME_PERCENT, MAX_USER_VOLUME_PERCENT } from '../../../settings/defaults';

/** How many audio elements one participant plays through. */
export const PLAYBACK_LAYERS = 3;

/** A percentage as the playback reads it: rounded, 0..300, the default when it is not a number. */
export function playbackPercent(value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return DEFAULT_USER_VOLUME_PERCENT;
  return Math.min(MAX_USER_VOLUME_PERCENT, Math.max(0, Math.round(value)));
}

/**
 * An element's volume stops at 1, so louder than 100 % needs more elements playing the same
 * stream: layer k plays what is left above k. 250 % gives 1, 1 and 0.5.
 */
export function layerVolumes(percent: unknown): number[] {
  const level = playbackPercent(percent) / 100;
  return Array.from({ length: PLAYBACK_LAYERS }, (_, layer) => Math.min(1, Math.max(0, level - layer)));
}
