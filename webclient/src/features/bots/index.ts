import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { BotDmsEntry } from './BotDmsEntry';
export { BotConsentDialog, type BotConsentDialogProps } from './BotConsentDialog';
export { BotEventsBridge } from './BotEventsBridge';
export { handleBotRealmEvent } from './botEvents';
export { loadBotCommands, readCommandList, readEphemeral } from './botCommands';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const BotsSection = lazy(() => import('./BotsSection').then((module) => ({ default: module.BotsSection })));

// Each dialog loads on demand, in a chunk of its own. The events bridge is mounted by the
// composer's area, so it runs once.
export const botsArea = defineFeatureArea({
  id: 'bots',
  texts: { en, es },
  modals: {
    BotConsentModal: lazy(() => import('./BotConsentModal')),
    BotDmsPanel: lazy(() => import('./BotDmsPanel')),
  },
});
