import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { ThreadPanel } from './ThreadPanel';
export { ForumView } from './ForumView';
export { startThreadFromMessage } from './threadActions';
export { openThread } from './threadOperations';
export { useThreadOfMessage } from './useThreadOfMessage';

// The dialogs load on demand, each in a chunk of its own.
export const threadsArea = defineFeatureArea({
  id: 'threads',
  texts: { en, es },
  modals: {
    CreateThreadDialog: lazy(() => import('./CreateThreadDialog')),
    NewForumPostDialog: lazy(() => import('./NewForumPostDialog')),
  },
});
