import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export type { PickerTab, ExternalRights } from './model/sources';
export { useComposerPicker } from './ComposerPicker';
export { loadedRealmNames } from './manifestStore';

export const emotePickerArea = defineFeatureArea({
  id: 'emotePicker',
  texts: { en, es },
});
