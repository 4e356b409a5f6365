import { createContext, useContext } from 'react';

/** An attachment as messages carry it; file name and tags are optional. */
export interface MarkupAttachment {
  url: string;
  mime?: string | null;
  thumbnailUrl?: string | null;
  name?: string | null;
  filename?: string | null;
  nsfw_tags?: unknown;
}

export interface MarkupSettings {
  allowLinks: boolean;
  /** The realm the text is shown in; attachments and bare expression paths are relative to it. */
  realmAddress: string | null;
  attachments: readonly MarkupAttachment[];
  emoteSizeOverride: number | null;
  emoteSizeSetting: number;
  thumbnails: boolean;
  onOpenInvite: ((code: string, canonical: string) => void) | null;
  onOpenMedia: ((attachments: readonly MarkupAttachment[], index: number) => void) | null;
}

export const MarkupContext = createContext<MarkupSettings>({
  allowLinks: true,
  realmAddress: null,
  attachments: [],
  emoteSizeOverride: null,
  emoteSizeSetting: 128,
  thumbnails: false,
  onOpenInvite: null,
  onOpenMedia: null,
});

export const useMarkupSettings = () => useContext(MarkupContext);

/** The address of an attachment, taken relative to the realm when it is a path. */
export function attachmentAddress(attachment: MarkupAttachment, realmAddress: string | null, thumbnail: boolean): string | null {
  const raw = (thumbnail && attachment.thumbnailUrl) || attachment.url;
  try {
    const url = new URL(raw, realmAddress ? `${realmAddress.replace(/\/+$/, '')}/` : window.location.href);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

export function attachmentName(attachment: MarkupAttachment): string {
  const named = attachment.name ?? attachment.filename;
  if (named) return named;
  const last = attachment.url.split(/[?#]/)[0].split('/').pop() ?? '';
  try {
    return decodeURIComponent(last) || attachment.url;
  } catch {
    return last || attachment.url;
  }
}

export const isImageAttachment = (attachment: MarkupAttachment) =>
  (attachment.mime ?? '').startsWith('image/') || /\.(png|jpe?g|gif|webp|apng|avif)$/i.test(attachment.url.split(/[?#]/)[0]);
