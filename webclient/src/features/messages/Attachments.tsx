import { useTranslation } from 'react-i18next';
import type { ChatMessage } from '../../stores/messageStore';
import { MessageAttachments, type MarkupAttachment } from '../markup';
import { formatTimeLeft } from './display';
import styles from './Messages.module.css';

/**
 * A message's attachments with the content tags the sender chose; the realm keeps the tags on
 * the message, so each attachment without tags of its own takes the message's.
 */
export function taggedAttachments(message: ChatMessage): MarkupAttachment[] {
  return (message.attachments ?? []).map((attachment) => {
    const own = (attachment as MarkupAttachment).nsfw_tags;
    return { ...attachment, nsfw_tags: Array.isArray(own) ? own : message.nsfw_tags };
  });
}

/**
 * A message's files through the renderer's attachment view (covers for tagged files, the
 * media viewer, the voice player), and the deletion time of a voice message.
 */
export function Attachments({ serverUrl, message, nowMs, senderName, senderAvatar }: { serverUrl: string; message: ChatMessage; nowMs: number; senderName: string; senderAvatar: string | null }) {
  const { t, i18n } = useTranslation();
  const attachments = taggedAttachments(message);
  if (attachments.length === 0) return null;
  const expiresAt = typeof message.voice_expires_at === 'number' ? message.voice_expires_at : null;
  const hasSound = attachments.some((attachment) => (attachment.mime ?? '').toLowerCase().startsWith('audio/'));
  return (
    <div className={styles.attachments}>
      <MessageAttachments
        attachments={attachments}
        realmAddress={serverUrl}
        text={typeof message.content === 'string' ? message.content : ''}
        senderName={senderName}
        senderAvatar={senderAvatar}
        forwardable={message.status === undefined}
      />
      {hasSound && expiresAt !== null && <span className={styles.expiry}>{t('messages.deletesIn', { time: formatTimeLeft(expiresAt, nowMs, i18n.language) })}</span>}
    </div>
  );
}
