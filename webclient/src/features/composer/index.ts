import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { Composer, type ComposerProps } from './Composer';
export { composerKey, useReplyTarget } from './replyTarget';

export const composerArea = defineFeatureArea({ id: 'composer', texts: { en, es } });
