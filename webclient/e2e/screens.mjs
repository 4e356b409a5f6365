// Pictures of a screen for a person to look at (in test-artifacts/, never compared by a test):
// each window size, dark and light.
import { artifactPath } from './harness.mjs';

export const LOOKS = { dark: 'dark-wren', light: 'angel-wren' };
export const SCREEN_SIZES = [
  [1280, 800],
  [800, 600],
];

/**
 * Takes `<name>-<width>x<height>-<look>.png` for each size and look, or `<name>-<look>.png` at the
 * present size when `sizes` is null. The page ends dark, at 1280x800 when sizes were changed.
 */
export async function shootLooks(page, name, { sizes = SCREEN_SIZES, settleMs = 400 } = {}) {
  for (const size of sizes ?? [null]) {
    if (size) await page.setViewportSize({ width: size[0], height: size[1] });
    for (const [look, theme] of Object.entries(LOOKS)) {
      await page.evaluate((id) => document.documentElement.setAttribute('data-theme', id), theme);
      // Controls fade to the new colours; the picture is taken once they have.
      await page.waitForTimeout(settleMs);
      await page.screenshot({ path: artifactPath(size ? `${name}-${size[0]}x${size[1]}-${look}.png` : `${name}-${look}.png`) });
    }
  }
  await page.evaluate((id) => document.documentElement.setAttribute('data-theme', id), LOOKS.dark);
  if (sizes) await page.setViewportSize({ width: 1280, height: 800 });
}
