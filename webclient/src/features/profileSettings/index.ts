import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

// Each dialog loads on demand, in a chunk of its own.
export const profileSettingsArea = defineFeatureArea({
  id: 'profileSettings',
  texts: { en, es },
  modals: {
    ProfileSettingsModal: lazy(() => import('./ProfileSettingsModal')),
  },
});
