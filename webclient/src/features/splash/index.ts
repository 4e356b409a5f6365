import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { Splash } from './Splash';
export { shouldShowSplash } from './splashPlan';

export const splashArea = defineFeatureArea({ id: 'splash', texts: { en, es } });
