import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

/** Its section of the Realm Settings dialog, loaded with the dialog. */
export const TemplateImportSection = lazy(() => import('./TemplateImportSection').then((module) => ({ default: module.TemplateImportSection })));

export const templatesArea = defineFeatureArea({
  id: 'templates',
  texts: { en, es },
});
