import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const webhooksArea = defineFeatureArea({
  id: 'webhooks',
  modals: {
    WebhookManager: lazy(() => import('./WebhookManager')),
  },
});
