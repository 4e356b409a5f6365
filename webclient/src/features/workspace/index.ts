import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { MainLayout } from './MainLayout';

export const workspaceArea = defineFeatureArea({ id: 'workspace', texts: { en, es } });
