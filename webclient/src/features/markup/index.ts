import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { MessageMarkup, type MessageMarkupProps } from './MessageMarkup';
export { MessageAttachments } from './AttachmentView';
export type { MarkupAttachment } from './markupContext';
export { formatEmoteCode, normaliseCodeName, MAX_NAME_LENGTH } from './emoteCodes';
export { entryAddress, EMOTE_PIXELS, STICKER_PIXELS, type ManifestEntry } from './manifestAddresses';
export { httpOrigin, normaliseEmoteCodes, type NormaliseContext, type LoadedRealmNames } from './normaliseEmoteCodes';
export { messageTimeLabel, relativeTimeLabel } from './timeLabels';
export { setMarkupConfig } from './markupConfig';
export { isCovered, coverLabels, type ContentPreferences } from './contentFilter';

export const markupArea = defineFeatureArea({ id: 'markup', texts: { en, es } });
