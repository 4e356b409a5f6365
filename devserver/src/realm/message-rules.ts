import { badRequest, forbidden } from '../shared/http-error.js';
import { FILTERED_MESSAGE, findBannedWord } from './admin/word-filter.js';
import { channelPermissions, type Member } from './access.js';
import type { RealmContext } from './context.js';
import { hasPermission } from './permissions.js';
import type { ChannelRow } from './store/channels.js';
import { type Attachment, lastPostAt } from './store/messages.js';
import { readSettings } from './store/settings.js';
import { findUploadByUrl } from './store/uploads.js';
import { IMAGE_TYPES } from './upload-store.js';

/**
 * Attachments must be uploads of the sender on this realm; their type, size and name come from our
 * records, never from what the client claims.
 */
export function ownAttachments(ctx: RealmContext, member: Member, given: { url: string }[], forwarded: Attachment[] = []): Attachment[] {
  return given.map(({ url }) => {
    const upload = findUploadByUrl(ctx.db, url);
    // Forwarding passes on the files of the message forwarded, whoever uploaded them.
    const passedOn = upload !== undefined && forwarded.some((attachment) => findUploadByUrl(ctx.db, attachment.url)?.id === upload.id);
    if (!upload || (upload.user_id !== member.user.id && !passedOn)) throw forbidden('Attachment is not an upload of yours');
    return { url: `/uploads/chat/${upload.stored_name}`, mime: upload.mime, size: upload.size, thumbnailUrl: null, name: upload.original_name };
  });
}

/** A cover image is one of the member's own image uploads; anything else would let a post show a stranger's file. */
export function ownCoverImage(ctx: RealmContext, member: Member, url: string | null | undefined): string | null {
  if (!url) return null;
  const [attachment] = ownAttachments(ctx, member, [{ url }]);
  if (!IMAGE_TYPES.test(attachment.mime)) throw badRequest('coverImage must be an image');
  return attachment.url;
}

/** The realm's word filter applies to everyone's text, whatever their rights. */
export function checkWordFilter(ctx: RealmContext, content: string): void {
  if (content && findBannedWord(content, readSettings(ctx.db).bannedWords) !== null) throw badRequest(FILTERED_MESSAGE);
}

/**
 * Seconds the member must still wait before posting in the channel under its slow mode; 0 when
 * they may post now. Every way of posting (socket messages, forum posts) asks this.
 */
export function slowmodeWait(ctx: RealmContext, member: Member, channel: ChannelRow, now: number): number {
  if (channel.slowmode <= 0 || hasPermission(channelPermissions(ctx.db, member, channel), 'BYPASS_SLOWMODE')) return 0;
  const last = lastPostAt(ctx.db, channel.id, member.user.id);
  return last !== null && now - last < channel.slowmode ? channel.slowmode - (now - last) : 0;
}
