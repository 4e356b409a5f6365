import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

// Each dialog loads on demand, in a chunk of its own.
export const mediaArea = defineFeatureArea({
  id: 'media',
  texts: { en, es },
  modals: {
    ImageCropModal: lazy(() => import('./ImageCropModal')),
  },
});
