import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const friendsArea = defineFeatureArea({
  id: 'friends',
  modals: {
    FriendsModal: lazy(() => import('./FriendsModal')),
  },
});
