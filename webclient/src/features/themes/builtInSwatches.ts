import { BUILT_IN_PALETTES } from './builtInThemes';
import { BUILT_IN_THEME_IDS, type BuiltInThemeId } from './themeIds';

// Preview dots for the theme tiles: deepest background, chat background, accent.
export const BUILT_IN_SWATCHES = Object.fromEntries(
  BUILT_IN_THEME_IDS.map((id) => {
    const { colors } = BUILT_IN_PALETTES[id];
    return [id, [colors['bg-deepest'], colors['bg-chat'], colors.accent]];
  }),
) as Record<BuiltInThemeId, [string, string, string]>;
