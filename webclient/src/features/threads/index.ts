import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { ThreadPanel } from './ThreadPanel';
export { ForumView } from './ForumView';
export { startThreadFromMessage } from './threadActions';

export const threadsArea = defineFeatureArea({ id: 'threads', texts: { en, es } });
