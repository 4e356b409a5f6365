import { BLACK, WHITE, composite, contrastRatio, mix, parseHexColor, toHex, type Rgba } from './colorMath';
import { THEME_COLOR_KEYS, type ThemeColorKey, type ThemeColors } from './themeIds';

/**
 * A theme as the screens paint it: the twelve colours plus the ones the client derives
 * from them, text on the accent colour, the accent as a line or icon on a surface (focus
 * rings, check marks), and the colour of errors.
 */
export interface ThemePalette {
  colors: ThemeColors;
  onAccent: string;
  accentOnSurface: string;
  danger: string;
}

export const TEXT_MIN_CONTRAST = 4.5;
export const LINE_MIN_CONTRAST = 3;

/** Every surface text can sit on, the hovered row included. */
export const SURFACE_KEYS = ['bg-deepest', 'bg-sidebar', 'bg-chat', 'bg-hover', 'bg-input', 'bg-elevated'] as const;
/** Surfaces that hold controls: borders, outlines and focus rings sit next to these. */
export const CONTAINER_KEYS = ['bg-deepest', 'bg-sidebar', 'bg-chat', 'bg-input', 'bg-elevated'] as const;
const TEXT_KEYS = ['text-primary', 'text-secondary', 'text-muted'] as const;

export interface ContrastCheck {
  foreground: string;
  background: string;
  ratio: number;
  minimum: number;
}

type PaletteRole = ThemeColorKey | 'on-accent' | 'accent-on-surface' | 'danger';

function paletteColor(palette: ThemePalette, role: PaletteRole): string {
  if (role === 'on-accent') return palette.onAccent;
  if (role === 'accent-on-surface') return palette.accentOnSurface;
  if (role === 'danger') return palette.danger;
  return palette.colors[role];
}

/** The pairs the design system promises, each with its ratio. */
export const CONTRAST_PAIRS: ReadonlyArray<{ foreground: PaletteRole; backgrounds: readonly PaletteRole[]; minimum: number }> = [
  ...[...TEXT_KEYS, 'danger' as const].map((foreground) => ({ foreground, backgrounds: SURFACE_KEYS, minimum: TEXT_MIN_CONTRAST })),
  { foreground: 'on-accent', backgrounds: ['accent', 'accent-hover'], minimum: TEXT_MIN_CONTRAST },
  { foreground: 'border', backgrounds: CONTAINER_KEYS, minimum: LINE_MIN_CONTRAST },
  { foreground: 'accent-on-surface', backgrounds: CONTAINER_KEYS, minimum: LINE_MIN_CONTRAST },
];

const opaque = (value: string): Rgba => parseHexColor(value) ?? BLACK;

export function contrastChecks(palette: ThemePalette): ContrastCheck[] {
  return CONTRAST_PAIRS.flatMap(({ foreground, backgrounds, minimum }) =>
    backgrounds.map((background) => ({
      foreground,
      background,
      minimum,
      ratio: contrastRatio(opaque(paletteColor(palette, foreground)), opaque(paletteColor(palette, background))),
    })),
  );
}

const worstContrast = (color: Rgba, against: readonly Rgba[]) => Math.min(...against.map((other) => contrastRatio(color, other)));

/** White or black, whichever stands out more from the worst of `against`. */
const farthestExtreme = (against: readonly Rgba[]) => (worstContrast(WHITE, against) >= worstContrast(BLACK, against) ? WHITE : BLACK);

/**
 * The smallest move of `color` toward white or black that reaches `minimum` against all
 * of `against`; the extreme itself when nothing less does.
 */
function pushApart(color: Rgba, against: readonly Rgba[], minimum: number, toward: Rgba = farthestExtreme(against)): Rgba {
  for (let percent = 0; percent <= 100; percent += 1) {
    // Rounded to what the stylesheet will hold, so the check sees the colour as painted.
    const candidate = parseHexColor(toHex(mix(color, toward, percent / 100))) as Rgba;
    if (worstContrast(candidate, against) >= minimum) return candidate;
  }
  return toward;
}

const INK = parseHexColor('#0b0a10') as Rgba;
const DANGER_ON_DARK = parseHexColor('#ff7a7a') as Rgba;
const DANGER_ON_LIGHT = parseHexColor('#c8242c') as Rgba;

/**
 * Brings any twelve colours up to the design system's contrast rules, moving each
 * colour only as far as it must. Colours come out opaque (translucent ones are painted
 * over the deepest background, which is painted over white); a colour that is not a
 * valid CSS hex value is replaced by `fallback`'s.
 */
export function correctTheme(colors: ThemeColors, fallback: ThemeColors): ThemePalette {
  const read = (key: ThemeColorKey) => parseHexColor(colors[key]) ?? (parseHexColor(fallback[key]) as Rgba);
  const deepest = composite(read('bg-deepest'), WHITE);
  const solid = (key: ThemeColorKey) => (key === 'bg-deepest' ? deepest : composite(read(key), deepest));

  const fixed = Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, solid(key)])) as Record<ThemeColorKey, Rgba>;
  const surfaces = SURFACE_KEYS.map((key) => fixed[key]);
  const containers = CONTAINER_KEYS.map((key) => fixed[key]);

  for (const key of TEXT_KEYS) fixed[key] = pushApart(fixed[key], surfaces, TEXT_MIN_CONTRAST);
  fixed.border = pushApart(fixed.border, containers, LINE_MIN_CONTRAST);

  // Text on the accent: white or ink, whichever reads better; when neither reaches the
  // minimum the accent colours move away from the chosen one.
  const fills = [fixed.accent, fixed['accent-hover']];
  const onAccent = worstContrast(WHITE, fills) >= worstContrast(INK, fills) ? WHITE : INK;
  const awayFromText = onAccent === WHITE ? BLACK : WHITE;
  fixed.accent = pushApart(fixed.accent, [onAccent], TEXT_MIN_CONTRAST, awayFromText);
  fixed['accent-hover'] = pushApart(fixed['accent-hover'], [onAccent], TEXT_MIN_CONTRAST, awayFromText);

  const accentOnSurface = pushApart(fixed.accent, containers, LINE_MIN_CONTRAST);
  const danger = pushApart(farthestExtreme(surfaces) === WHITE ? DANGER_ON_DARK : DANGER_ON_LIGHT, surfaces, TEXT_MIN_CONTRAST);

  return {
    colors: Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, toHex(fixed[key])])) as ThemeColors,
    onAccent: toHex(onAccent),
    accentOnSurface: toHex(accentOnSurface),
    danger: toHex(danger),
  };
}
