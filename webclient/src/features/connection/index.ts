import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { ConnectionBars } from './ConnectionBars';

export const connectionArea = defineFeatureArea({ id: 'connection', texts: { en, es } });
