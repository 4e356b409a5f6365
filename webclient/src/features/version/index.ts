import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { VersionBanner } from './VersionBanner';
export { compareVersions, isNewerVersion } from './compareVersions';
export { queueDesktopUpdate, type QueueMessages } from './queueDesktopUpdate';

export const versionArea = defineFeatureArea({ id: 'version', texts: { en, es } });
