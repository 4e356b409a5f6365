import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const realmAdminArea = defineFeatureArea({
  id: 'realmAdmin',
  modals: {
    ServerSettingsModal: lazy(() => import('./ServerSettingsModal')),
  },
});
