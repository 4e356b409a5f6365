import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const profilesArea = defineFeatureArea({
  id: 'profiles',
  modals: {
    ProfileViewerModal: lazy(() => import('./ProfileViewerModal')),
  },
});
