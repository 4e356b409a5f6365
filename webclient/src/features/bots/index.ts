import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

export { BotDmsEntry } from './BotDmsEntry';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const BotsSection = lazy(() => import('./BotsSection').then((module) => ({ default: module.BotsSection })));

// Each dialog loads on demand, in a chunk of its own.
export const botsArea = defineFeatureArea({
  id: 'bots',
  modals: {
    BotConsentModal: lazy(() => import('./BotConsentModal')),
  },
});
