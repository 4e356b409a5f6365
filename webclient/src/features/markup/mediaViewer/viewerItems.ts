import { attachmentAddress, attachmentName, isImageAttachment, type MarkupAttachment } from '../markupContext';
import type { ViewerItem, ViewerKind } from './mediaViewerStore';

const VIDEO = /\.(mp4|webm|mov|m4v)$/i;

function kindOf(attachment: MarkupAttachment): ViewerKind {
  if (isImageAttachment(attachment)) return 'image';
  if ((attachment.mime ?? '').startsWith('video/') || VIDEO.test(attachment.url.split(/[?#]/)[0])) return 'video';
  return 'file';
}

/**
 * The viewer's items for a message's attachments, full addresses taken relative to the realm.
 * An attachment whose address is not http(s) becomes a file item without an address, so the
 * indexes stay those of the message.
 */
export function viewerItemsOf(attachments: readonly MarkupAttachment[], realmAddress: string | null): ViewerItem[] {
  return attachments.map((attachment) => ({
    url: attachmentAddress(attachment, realmAddress, false) ?? '',
    name: attachmentName(attachment),
    kind: attachmentAddress(attachment, realmAddress, false) ? kindOf(attachment) : 'file',
    tags: attachment.nsfw_tags,
  }));
}

/** One image shown by an embed or a preview card. */
export const imageItem = (url: string): ViewerItem => ({ url, name: url.split(/[?#]/)[0].split('/').pop() || url, kind: 'image' });
