import { CUSTOM_THEME_ATTRIBUTE, THEME_COLOR_KEYS, isBuiltInTheme, type CustomTheme } from './themeIds';

const cssVariable = (key: string) => `--color-${key}`;

function clearInlineColors(root: HTMLElement): void {
  THEME_COLOR_KEYS.forEach((key) => root.style.removeProperty(cssVariable(key)));
}

/**
 * Built-in themes live in the stylesheet and are picked by `data-theme`. Any other id
 * is a custom theme whose colours go on the root element as inline variables; an id
 * that matches no stored theme leaves the stylesheet's defaults showing through.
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
  THEME_COLOR_KEYS.forEach((key) => root.style.setProperty(cssVariable(key), theme.colors[key]));
}
