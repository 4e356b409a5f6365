import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export type { EmotePickerProps } from './EmotePicker';
export type { PickerTab, ExternalRights } from './model/sources';
export { usePickerKeybind } from './usePickerKeybind';

/** The picker loads with its first opening; the emoji data follows when its tab shows. */
export const EmotePicker = lazy(() => import('./EmotePicker').then((module) => ({ default: module.EmotePicker })));

export const emotePickerArea = defineFeatureArea({
  id: 'emotePicker',
  texts: { en, es },
});
