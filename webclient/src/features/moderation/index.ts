import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

// Each dialog loads on demand, in a chunk of its own.
export const moderationArea = defineFeatureArea({
  id: 'moderation',
  texts: { en, es },
  modals: {
    KickMemberDialog: lazy(() => import('./KickMemberDialog')),
    BanMemberDialog: lazy(() => import('./BanMemberDialog')),
  },
});
