import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const WebhooksSection = lazy(() => import('./WebhooksSection').then((module) => ({ default: module.WebhooksSection })));

// Each dialog loads on demand, in a chunk of its own.
export const webhooksArea = defineFeatureArea({
  id: 'webhooks',
  modals: {
    WebhookManager: lazy(() => import('./WebhookManager')),
  },
});
