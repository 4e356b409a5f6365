import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export type { ViewAsRoleModalProps } from './ViewAsRoleModal';
export type { RoleOption } from './RoleChoiceList';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const RolesSection = lazy(() => import('./RolesSection').then((module) => ({ default: module.RolesSection })));

// Each dialog loads on demand, in a chunk of its own.
export const rolesArea = defineFeatureArea({
  id: 'roles',
  texts: { en, es },
  modals: {
    ViewAsRoleModal: lazy(() => import('./ViewAsRoleModal')),
  },
});
