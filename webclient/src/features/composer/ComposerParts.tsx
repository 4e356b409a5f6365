// The small pieces around the text field: the reply bar, the upload list, the suggestion list
// and the bot replies only this user sees.
import { X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../../ui';
import { classNames } from '../../ui/classNames';
import type { ChatMessage } from '../../stores/messageStore';
import type { EphemeralReply } from './botCommandStore';
import type { SuggestionList } from './model/suggestions';
import type { Upload } from './useUploads';
import styles from './Composer.module.css';

export function ReplyBar({ target, onCancel }: { target: ChatMessage; onCancel: () => void }) {
  const { t } = useTranslation();
  const name = (typeof target.display_name === 'string' && target.display_name) || target.username || '';
  return (
    <div className={styles.replyBar}>
      <span>{t('composer.replyingTo', { name })}</span>
      <IconButton label={t('composer.cancelReply')} icon={<X size={16} />} size="small" onClick={onCancel} />
    </div>
  );
}

export function UploadList({ uploads, onRemove }: { uploads: Upload[]; onRemove: (id: number) => void }) {
  const { t } = useTranslation();
  if (uploads.length === 0) return null;
  return (
    <ul className={styles.uploads}>
      {uploads.map((upload) => (
        <li key={upload.id} className={classNames(styles.upload, upload.status === 'failed' && styles.uploadFailed)}>
          <span className={styles.fileName}>{upload.name}</span>
          {upload.status === 'uploading' && (
            <>
              <progress className={styles.progress} max={100} value={upload.percent} aria-label={upload.name} />
              <span>{t('composer.uploading', { percent: upload.percent })}</span>
            </>
          )}
          {upload.status === 'ready' && <span className={styles.hint}>{t('composer.uploadReady')}</span>}
          {upload.status === 'failed' && upload.error && (
            <span role="alert" className={styles.inlineError}>
              {upload.error.key === 'service' ? upload.error.error : t(`composer.uploadErrors.${upload.error.key}`)}
            </span>
          )}
          <IconButton label={t('composer.removeUpload', { name: upload.name })} icon={<X size={14} />} size="small" onClick={() => onRemove(upload.id)} />
        </li>
      ))}
    </ul>
  );
}

interface SuggestionPopupProps {
  id: string;
  list: SuggestionList;
  highlighted: number;
  onChoose: (index: number) => void;
}

/** The list under the caret; the text field keeps focus and points at the highlighted item. */
export function SuggestionPopup({ id, list, highlighted, onChoose }: SuggestionPopupProps) {
  const { t } = useTranslation();
  return (
    <ul id={id} role="listbox" aria-label={t('composer.suggestions')} className={styles.suggestions}>
      {list.items.map((item, index) => (
        <li
          key={`${item.label}-${index}`}
          id={`${id}-${index}`}
          role="option"
          aria-selected={index === highlighted}
          className={classNames(styles.suggestion, index === highlighted && styles.suggestionActive)}
          onMouseDown={(event) => {
            event.preventDefault();
            onChoose(index);
          }}
        >
          {item.image && <img src={item.image} alt="" className={styles.emoteImage} />}
          <span className={styles.suggestionLabel}>{item.label}</span>
          {item.detail && <span className={styles.hint}>{item.detail}</span>}
        </li>
      ))}
    </ul>
  );
}

export function EphemeralReplies({ replies, onDismiss }: { replies: EphemeralReply[]; onDismiss: (id: string) => void }) {
  const { t } = useTranslation();
  if (replies.length === 0) return null;
  return (
    <ul className={styles.ephemeral} aria-label={t('composer.botReplies')}>
      {replies.map((reply) => (
        <li key={reply.id} className={styles.ephemeralItem}>
          <span className={styles.hint}>{t('composer.botReplyFrom', { name: reply.botName })}</span>
          <span className={styles.ephemeralText}>{reply.content}</span>
          <IconButton label={t('composer.dismissReply')} icon={<X size={14} />} size="small" onClick={() => onDismiss(reply.id)} />
        </li>
      ))}
    </ul>
  );
}
