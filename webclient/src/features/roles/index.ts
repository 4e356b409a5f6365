import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';

// Each dialog loads on demand, in a chunk of its own.
export const rolesArea = defineFeatureArea({
  id: 'roles',
  modals: {
    ViewAsRoleModal: lazy(() => import('./ViewAsRoleModal')),
  },
});
