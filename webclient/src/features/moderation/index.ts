import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const moderationArea = defineFeatureArea({
  id: 'moderation',
  modals: {
    KickMemberDialog: lazy(() => import('./KickMemberDialog')),
    BanMemberDialog: lazy(() => import('./BanMemberDialog')),
  },
});
