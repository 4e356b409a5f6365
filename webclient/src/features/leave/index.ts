import { defineFeatureArea } from '../featureArea';
import { CloseInCallDialog } from './CloseInCallDialog';
import en from './locales/en';
import es from './locales/es';

export { registerUnloadTask } from './unloadGuard';

// The dialog is mounted for the whole life of the application: it installs the unload guard.
export const leaveArea = defineFeatureArea({ id: 'leave', texts: { en, es }, mounts: [CloseInCallDialog] });
