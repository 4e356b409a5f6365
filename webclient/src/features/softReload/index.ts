import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { installSoftReload, SOFT_RELOAD_EVENT } from './softReload';
export { registerBeforeSoftReload } from './softReloadHooks';
export { SoftReloadOverlay, softReloadOverlayRequested } from './SoftReloadOverlay';

export const softReloadArea = defineFeatureArea({ id: 'softReload', texts: { en, es } });
