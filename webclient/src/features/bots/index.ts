import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const botsArea = defineFeatureArea({
  id: 'bots',
  modals: {
    BotConsentModal: lazy(() => import('./BotConsentModal')),
  },
});
