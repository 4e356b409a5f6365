import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export type { PickerTab, ExternalRights } from './model/sources';
export { useComposerPicker } from './ComposerPicker';

export const emotePickerArea = defineFeatureArea({
  id: 'emotePicker',
  texts: { en, es },
});
