import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { BUILT_IN_PALETTES } from './builtInThemes';
import { contrastRatio, parseHexColor } from './colorMath';
import { contrastChecks, correctTheme, type ThemePalette } from './themeContrast';
import { BUILT_IN_THEME_IDS, THEME_COLOR_KEYS, type ThemeColors } from './themeIds';

const failures = (palette: ThemePalette) =>
  contrastChecks(palette)
    .filter((check) => check.ratio < check.minimum)
    .map((check) => `${check.foreground} on ${check.background}: ${check.ratio.toFixed(2)} < ${check.minimum}`);

const hex = (value: string) => parseHexColor(value)!;
const fallback = BUILT_IN_PALETTES['dark-wren'].colors;

describe('colour arithmetic', () => {
  it.each([
    ['#000', '#fff', 21],
    ['#ffffff', '#ffffff', 1],
    ['#777777', '#ffffff', 4.48],
    ['#767676', '#ffffff', 4.54],
  ])('%s on %s is %s:1', (a, b, ratio) => {
    expect(contrastRatio(hex(a), hex(b))).toBeCloseTo(ratio, 2);
  });

  it.each([
    ['#abc', { r: 0xaa, g: 0xbb, b: 0xcc, a: 1 }],
    ['#ABCD', { r: 0xaa, g: 0xbb, b: 0xcc, a: 0xdd / 255 }],
    ['#10203080', { r: 0x10, g: 0x20, b: 0x30, a: 0x80 / 255 }],
    ['#12345', null],
    ['#1234567', null],
    ['red', null],
  ])('reads %s', (value, expected) => {
    expect(parseHexColor(value)).toEqual(expected);
  });
});

describe('built-in themes', () => {
  it.each(BUILT_IN_THEME_IDS)('%s meets every contrast rule', (id) => {
    expect(failures(BUILT_IN_PALETTES[id])).toEqual([]);
  });

  it.each(BUILT_IN_THEME_IDS)('%s needs no correction', (id) => {
    expect(correctTheme(BUILT_IN_PALETTES[id].colors, fallback)).toEqual(BUILT_IN_PALETTES[id]);
  });

  it('are the values the stylesheet holds', () => {
    const css = readFileSync(join(__dirname, '../../styles/themes.css'), 'utf8');
    for (const id of BUILT_IN_THEME_IDS) {
      const block = new RegExp(`\\[data-theme='${id}'\\]\\s*\\{([^}]*)\\}`).exec(css)?.[1] ?? '';
      const declared = Object.fromEntries([...block.matchAll(/(--[\w-]+):\s*([^;]+);/g)].map((match) => [match[1], match[2].trim()]));
      const palette = BUILT_IN_PALETTES[id];
      const expected = {
        ...Object.fromEntries(THEME_COLOR_KEYS.map((key) => [`--color-${key}`, palette.colors[key]])),
        '--on-accent': palette.onAccent,
        '--accent-on-surface': palette.accentOnSurface,
        '--danger': palette.danger,
      };
      expect(declared, id).toEqual(expected);
    }
  });
});

const theme = (overrides: Partial<ThemeColors>): ThemeColors => ({ ...BUILT_IN_PALETTES['midnight-wren'].colors, ...overrides });

describe('imported themes', () => {
  // Each case is a theme someone might import, with the fault that the correction must mend.
  it.each([
    ['faint text on dark surfaces', theme({ 'text-primary': '#333a4a', 'text-secondary': '#222a3a', 'text-muted': '#1b2233' })],
    ['dark text on a light theme that is too light', { ...BUILT_IN_PALETTES['angel-wren'].colors, 'text-muted': '#c8c4d4', 'text-secondary': '#b0abc0' }],
    ['an accent too light for white text', theme({ accent: '#ffe28a', 'accent-hover': '#fff1c4' })],
    ['an accent too dark for dark text and for a focus ring', theme({ accent: '#1a1f2e', 'accent-hover': '#232838' })],
    ['a mid-grey accent', theme({ accent: '#808080', 'accent-hover': '#8a8a8a' })],
    ['an invisible border', theme({ border: '#0f1626' })],
    ['short and translucent hex forms', theme({ 'text-muted': '#4448', border: '#fff2', 'bg-chat': '#0f162680' })],
    ['a value CSS cannot read', theme({ 'text-primary': '#12345' })],
    ['every colour the same', Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, '#777777'])) as ThemeColors],
    ['every colour white', Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, '#ffffff'])) as ThemeColors],
  ])('are corrected: %s', (_name, colors) => {
    const palette = correctTheme(colors, fallback);
    expect(failures(palette)).toEqual([]);
    for (const value of [...Object.values(palette.colors), palette.onAccent, palette.accentOnSurface, palette.danger]) {
      expect(value).toMatch(/^#[0-9a-f]{6}$/);
    }
  });

  it('keeps the surfaces and any colour that already passes', () => {
    const colors = theme({ 'text-muted': '#333333' });
    const palette = correctTheme(colors, fallback);
    for (const key of THEME_COLOR_KEYS.filter((key) => key !== 'text-muted')) expect(palette.colors[key]).toBe(colors[key]);
    expect(palette.colors['text-muted']).not.toBe('#333333');
  });

  it('picks dark text on a light accent and white on a dark one', () => {
    expect(correctTheme(theme({ accent: '#ffd34d', 'accent-hover': '#ffdf7a' }), fallback).onAccent).toBe('#0b0a10');
    expect(correctTheme(theme({ accent: '#2b3fa0', 'accent-hover': '#23348a' }), fallback).onAccent).toBe('#ffffff');
  });
});

describe('the downloadable sample theme', () => {
  it('needs no correction, so it shows as its author wrote it', async () => {
    const { SAMPLE_THEME } = await import('./themeTemplate');
    expect(correctTheme(SAMPLE_THEME.colors, fallback).colors).toEqual(SAMPLE_THEME.colors);
  });
});
