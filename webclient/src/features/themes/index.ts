import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { ThemeMenu } from './ThemeMenu';
export { useThemeSync } from './useThemeSync';
export { BUILT_IN_THEME_IDS, type BuiltInThemeId } from './themeIds';

export const themesArea = defineFeatureArea({
  id: 'themes',
  texts: { en, es },
  settingsPages: [{ id: 'appearance', page: lazy(() => import('./settings/ThemeSettings').then((module) => ({ default: module.ThemeSettings }))) }],
});
