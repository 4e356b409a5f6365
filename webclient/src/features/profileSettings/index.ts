import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const profileSettingsArea = defineFeatureArea({
  id: 'profileSettings',
  modals: {
    ProfileSettingsModal: lazy(() => import('./ProfileSettingsModal')),
  },
});
