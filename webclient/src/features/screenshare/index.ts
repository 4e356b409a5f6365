import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { getActiveNativePublisherId, setActiveNativePublisherId } from './activeNativePublisher';

/** The setup wizard, alone in the shell's wizard window; loaded on demand. */
export const ScreenshareWizard = lazy(() => import('./ScreenshareWizard'));

export const screenshareArea = defineFeatureArea({ id: 'screenshare', texts: { en, es } });
