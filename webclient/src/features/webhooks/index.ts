import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const WebhooksSection = lazy(() => import('./WebhooksSection').then((module) => ({ default: module.WebhooksSection })));

// Each dialog loads on demand, in a chunk of its own.
export const webhooksArea = defineFeatureArea({
  id: 'webhooks',
  texts: { en, es },
  modals: {
    WebhookManager: lazy(() => import('./WebhookManager')),
  },
});
