import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const channelsArea = defineFeatureArea({
  id: 'channels',
  modals: {
    EditChannelModal: lazy(() => import('./EditChannelModal')),
    CreateChannelModal: lazy(() => import('./CreateChannelModal')),
    EditCategoryModal: lazy(() => import('./EditCategoryModal')),
    CreateCategoryModal: lazy(() => import('./CreateCategoryModal')),
    DeleteCategoryDialog: lazy(() => import('./DeleteCategoryDialog')),
    DeleteChannelDialog: lazy(() => import('./DeleteChannelDialog')),
  },
});
