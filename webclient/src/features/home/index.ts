import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { HomeScreen } from './HomeScreen';

export const homeArea = defineFeatureArea({ id: 'home', texts: { en, es } });
