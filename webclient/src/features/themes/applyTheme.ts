import { BUILT_IN_PALETTES } from './builtInThemes';
import { BLACK, WHITE, contrastRatio, parseHexColor } from './colorMath';
import { correctTheme } from './themeContrast';
import { CUSTOM_THEME_ATTRIBUTE, FALLBACK_THEME_ID, THEME_COLOR_KEYS, isBuiltInTheme, type CustomTheme } from './themeIds';

const cssVariable = (key: string) => `--color-${key}`;
const DERIVED_VARIABLES = ['--on-accent', '--accent-on-surface', '--danger'] as const;

function clearInlineColors(root: HTMLElement): void {
  THEME_COLOR_KEYS.forEach((key) => root.style.removeProperty(cssVariable(key)));
  DERIVED_VARIABLES.forEach((name) => root.style.removeProperty(name));
  root.style.removeProperty('color-scheme');
}

/** Light text on the chat surface makes a dark theme, whose scroll bars and pickers must be dark too. */
function colorSchemeOf(background: string): 'dark' | 'light' {
  const colour = parseHexColor(background);
  if (!colour) return 'dark';
  return contrastRatio(colour, WHITE) >= contrastRatio(colour, BLACK) ? 'dark' : 'light';
}

/**
 * Built-in themes live in the stylesheet and are picked by `data-theme`. Any other id
 * is a custom theme whose colours go on the root element as inline variables, after the
 * same contrast correction the built-in themes were tuned to (text readable on every
 * surface and on the accent, visible borders and focus rings); an id that matches no
 * stored theme leaves the stylesheet's defaults showing through.
 */
export function applyTheme(themeId: string, customThemes: readonly CustomTheme[], root: HTMLElement = document.documentElement): void {
  clearInlineColors(root);
  if (isBuiltInTheme(themeId)) {
    root.setAttribute('data-theme', themeId);
    return;
  }
  root.setAttribute('data-theme', CUSTOM_THEME_ATTRIBUTE);
  const theme = customThemes.find((candidate) => candidate.id === themeId);
  if (!theme) return;
  const palette = correctTheme(theme.colors, BUILT_IN_PALETTES[FALLBACK_THEME_ID].colors);
  THEME_COLOR_KEYS.forEach((key) => root.style.setProperty(cssVariable(key), palette.colors[key]));
  root.style.setProperty('--on-accent', palette.onAccent);
  root.style.setProperty('--accent-on-surface', palette.accentOnSurface);
  root.style.setProperty('--danger', palette.danger);
  root.style.setProperty('color-scheme', colorSchemeOf(palette.colors['bg-chat']));
}
