import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export const emotePickerArea = defineFeatureArea({
  id: 'emotePicker',
  texts: { en, es },
});
