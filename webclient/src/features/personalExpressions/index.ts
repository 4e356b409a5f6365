import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export const personalExpressionsArea = defineFeatureArea({
  id: 'personalExpressions',
  texts: { en, es },
  settingsPages: [{ id: 'emotes', page: lazy(() => import('./settings/EmoteSettings').then((module) => ({ default: module.EmoteSettings }))) }],
});
