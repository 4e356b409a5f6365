export const THEME_COLOR_KEYS = [
  'bg-deepest', 'bg-sidebar', 'bg-chat', 'bg-hover', 'bg-input', 'bg-elevated',
  'text-primary', 'text-secondary', 'text-muted', 'accent', 'accent-hover', 'border',
] as const;

export type ThemeColorKey = (typeof THEME_COLOR_KEYS)[number];
export type ThemeColors = Record<ThemeColorKey, string>;

export const BUILT_IN_THEME_IDS = ['retro-discord', 'dark-wren', 'angel-wren', 'midnight-wren'] as const;
export type BuiltInThemeId = (typeof BUILT_IN_THEME_IDS)[number];

export const FALLBACK_THEME_ID: BuiltInThemeId = 'dark-wren';
export const CUSTOM_THEME_ATTRIBUTE = 'custom';

export const isBuiltInTheme = (id: string): id is BuiltInThemeId => (BUILT_IN_THEME_IDS as readonly string[]).includes(id);

export interface CustomTheme {
  id: string;
  themeName: string;
  author: string;
  version: string;
  source: string;
  colors: ThemeColors;
}
