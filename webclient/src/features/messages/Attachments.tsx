import { useTranslation } from 'react-i18next';
import type { ChatMessage } from '../../stores/messageStore';
import { attachmentKind, fileNameOf, formatTimeLeft, resolveRealmUrl } from './display';
import styles from './Messages.module.css';

/** A message's files: images inline, sound with the browser's own player, anything else as a link. */
export function Attachments({ serverUrl, message, nowMs }: { serverUrl: string; message: ChatMessage; nowMs: number }) {
  const { t, i18n } = useTranslation();
  const attachments = message.attachments ?? [];
  if (attachments.length === 0) return null;
  const expiresAt = typeof message.voice_expires_at === 'number' ? message.voice_expires_at : null;
  return (
    <div className={styles.attachments}>
      {attachments.map((attachment, index) => {
        const url = resolveRealmUrl(serverUrl, attachment.url);
        const name = attachment.name?.trim() || fileNameOf(attachment.url);
        if (!url) return <span key={index}>{name}</span>;
        switch (attachmentKind(attachment)) {
          case 'image':
            return (
              <a key={index} href={url} target="_blank" rel="noreferrer noopener">
                <img className={styles.image} src={resolveRealmUrl(serverUrl, attachment.thumbnailUrl) ?? url} alt={name} loading="lazy" />
              </a>
            );
          case 'audio':
            return (
              <div key={index} className={styles.voice}>
                <audio controls preload="metadata" src={url} aria-label={t('messages.voiceMessage')} />
                {expiresAt !== null && <span className={styles.expiry}>{t('messages.deletesIn', { time: formatTimeLeft(expiresAt, nowMs, i18n.language) })}</span>}
              </div>
            );
          case 'video':
            return <video key={index} className={styles.image} controls preload="metadata" src={url} aria-label={name} />;
          default:
            return (
              <a key={index} className={styles.file} href={url} target="_blank" rel="noreferrer noopener" download={name}>
                {name}
              </a>
            );
        }
      })}
    </div>
  );
}
