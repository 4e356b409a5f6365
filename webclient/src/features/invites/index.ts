import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export const invitesArea = defineFeatureArea({
  id: 'invites',
  texts: { en, es },
  routes: [{ path: '/invite/:code', labelKey: 'invites.routeLabel', page: lazy(() => import('./InvitePage')) }],
  modals: {
    CreateInviteModal: lazy(() => import('./CreateInviteModal')),
  },
});

export { chooseInviteLink, type InviteAddresses } from './inviteLink';
