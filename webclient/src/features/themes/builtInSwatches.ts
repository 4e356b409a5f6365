import type { BuiltInThemeId } from './themeIds';

// Preview dots for the theme tiles: deepest background, chat background, accent.
export const BUILT_IN_SWATCHES: Record<BuiltInThemeId, [string, string, string]> = {
  'retro-discord': ['#202225', '#36393f', '#5865f2'],
  'dark-wren': ['#121119', '#1e1d27', '#7c5cff'],
  'angel-wren': ['#e7e3f1', '#fbfaff', '#6a4cf0'],
  'midnight-wren': ['#060a14', '#0f1626', '#4f8cff'],
};
