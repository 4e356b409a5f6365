import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export const desktopOptionsArea = defineFeatureArea({
  id: 'desktopOptions',
  texts: { en, es },
  settingsPages: [
    { id: 'desktop', page: lazy(() => import('./settings/DesktopOptionsSettings').then((module) => ({ default: module.DesktopOptionsSettings }))) },
  ],
});
