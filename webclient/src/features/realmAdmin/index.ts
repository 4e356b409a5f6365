import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export type { ServerSettingsModalProps } from './ServerSettingsModal';
export type { RealmSettingsSectionProps } from './sectionProps';
export { canOpenRealmSettings } from './sectionTable';

// The dialog and every section it shows load on demand, in a chunk of their own.
export const realmAdminArea = defineFeatureArea({
  id: 'realmAdmin',
  texts: { en, es },
  modals: {
    ServerSettingsModal: lazy(() => import('./ServerSettingsModal')),
  },
});
