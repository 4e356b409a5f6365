import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const mediaArea = defineFeatureArea({
  id: 'media',
  modals: {
    ImageCropModal: lazy(() => import('./ImageCropModal')),
  },
});
