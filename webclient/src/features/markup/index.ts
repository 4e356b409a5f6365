import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';
import { MediaViewerHost } from './mediaViewer/MediaViewerHost';

export { MessageMarkup, type MessageMarkupProps } from './MessageMarkup';
export { MessageAttachments, type MessageAttachmentsProps } from './AttachmentView';
export { MediaViewerHost } from './mediaViewer/MediaViewerHost';
export { openMediaViewer, openForwardMedia, useMediaViewerStore, type ViewerItem } from './mediaViewer/mediaViewerStore';
export type { MarkupAttachment } from './markupContext';
export { formatEmoteCode, normaliseCodeName, MAX_NAME_LENGTH } from './emoteCodes';
export { entryAddress, EMOTE_PIXELS, STICKER_PIXELS, type ManifestEntry } from './manifestAddresses';
export { httpOrigin, normaliseEmoteCodes, type NormaliseContext, type LoadedRealmNames } from './normaliseEmoteCodes';
export { messageTimeLabel, relativeTimeLabel } from './timeLabels';
export { setMarkupConfig } from './markupConfig';
export { isCovered, coverLabels, type ContentPreferences } from './contentFilter';

export const markupArea = defineFeatureArea({ id: 'markup', texts: { en, es }, mounts: [MediaViewerHost] });
