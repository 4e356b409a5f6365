/** The emote sizes the setting offers, in pixels. */
export const EMOTE_SIZES = [24, 32, 48, 64, 96, 128, 256, 512] as const;

/** The step of a stored size; a size between steps goes to the nearest one. */
export function sizeIndex(size: number): number {
  let best = 0;
  EMOTE_SIZES.forEach((option, index) => {
    if (Math.abs(option - size) < Math.abs(EMOTE_SIZES[best] - size)) best = index;
  });
  return best;
}
