import type { ThemePalette } from './themeContrast';
import type { BuiltInThemeId } from './themeIds';

/**
 * The built-in themes as the stylesheet holds them (src/styles/themes.css must agree;
 * a test compares the two). Each already meets the contrast rules, so the correction
 * that imported themes go through leaves them as they are.
 */
export const BUILT_IN_PALETTES: Record<BuiltInThemeId, ThemePalette> = {
  'dark-wren': {
    colors: {
      'bg-deepest': '#121119',
      'bg-sidebar': '#18171f',
      'bg-chat': '#1e1d27',
      'bg-hover': '#2a2936',
      'bg-input': '#252431',
      'bg-elevated': '#262533',
      'text-primary': '#f3f1fb',
      'text-secondary': '#c3bfd6',
      'text-muted': '#928ea3',
      accent: '#7859f7',
      'accent-hover': '#6a4aea',
      border: '#717080',
    },
    onAccent: '#ffffff',
    accentOnSurface: '#7859f7',
    danger: '#ff7a7a',
  },
  'retro-discord': {
    colors: {
      'bg-deepest': '#202225',
      'bg-sidebar': '#2f3136',
      'bg-chat': '#36393f',
      'bg-hover': '#42464d',
      'bg-input': '#40444b',
      'bg-elevated': '#2b2d31',
      'text-primary': '#dcddde',
      'text-secondary': '#b9bbbe',
      'text-muted': '#b0b3b6',
      accent: '#5865f2',
      'accent-hover': '#4752c4',
      border: '#8f8f91',
    },
    onAccent: '#ffffff',
    accentOnSurface: '#7b85f5',
    danger: '#ff9595',
  },
  'angel-wren': {
    colors: {
      'bg-deepest': '#e7e3f1',
      'bg-sidebar': '#f2eff8',
      'bg-chat': '#fbfaff',
      'bg-hover': '#e9e5f4',
      'bg-input': '#efecf7',
      'bg-elevated': '#ffffff',
      'text-primary': '#1d1a2b',
      'text-secondary': '#4a4560',
      'text-muted': '#68637c',
      accent: '#6a4cf0',
      'accent-hover': '#5637e0',
      border: '#84818d',
    },
    onAccent: '#ffffff',
    accentOnSurface: '#6a4cf0',
    danger: '#c6242c',
  },
  'midnight-wren': {
    colors: {
      'bg-deepest': '#060a14',
      'bg-sidebar': '#0b111e',
      'bg-chat': '#0f1626',
      'bg-hover': '#1a2337',
      'bg-input': '#141d2f',
      'bg-elevated': '#151e31',
      'text-primary': '#e6ecff',
      'text-secondary': '#a9b4d3',
      'text-muted': '#7f8aa7',
      accent: '#4f8cff',
      'accent-hover': '#6ea0ff',
      border: '#626a7b',
    },
    onAccent: '#0b0a10',
    accentOnSurface: '#4f8cff',
    danger: '#ff7a7a',
  },
};
