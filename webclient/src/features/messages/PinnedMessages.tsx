import { X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMessageStore, type ChatMessage } from '../../stores/messageStore';
import { MessageAttachments, MessageMarkup, type MarkupAttachment } from '../markup';
import { taggedAttachments } from './Attachments';
import { IconButton } from '../../ui';
import { formatFullTime } from './display';
import styles from './Messages.module.css';
import { fetchPins } from './pins';

type Pin = Record<string, unknown>;
const NO_PINS: unknown[] = [];
const text = (value: unknown) => (typeof value === 'string' ? value : '');
const author = (pin: Pin) => text(pin.display_name) || text(pin.username);
const pinAttachments = (pin: Pin): MarkupAttachment[] =>
  taggedAttachments({ attachments: Array.isArray(pin.attachments) ? pin.attachments : [], nsfw_tags: pin.nsfw_tags } as unknown as ChatMessage);

/** The channel's pinned messages, newest pin first, loaded afresh each time it opens (mount it per channel). */
export function PinnedMessages({ serverUrl, channelId, onClose }: { serverUrl: string; channelId: string; onClose: () => void }) {
  const { t, i18n } = useTranslation();
  const pins = useMessageStore((state) => state.pinsByChannel[channelId] ?? NO_PINS) as Pin[];
  const [state, setState] = useState<'loading' | 'ready' | 'failed'>('loading');
  useEffect(() => {
    let current = true;
    void fetchPins(channelId).then((result) => current && setState(result.ok ? 'ready' : 'failed'));
    return () => {
      current = false;
    };
  }, [channelId]);

  return (
    <section
      className={styles.pins}
      aria-label={t('messages.pins.title')}
      onKeyDown={(event) => {
        if (event.key === 'Escape') onClose();
      }}
    >
      <header className={styles.pinsHeader}>
        <h2>{t('messages.pins.title')}</h2>
        <IconButton size="small" label={t('messages.pins.close')} icon={<X size={16} />} onClick={onClose} />
      </header>
      {state === 'failed' && <p className={styles.notice} role="alert">{t('messages.pins.failed')}</p>}
      {state !== 'failed' && pins.length === 0 && state === 'ready' && <p className={styles.notice}>{t('messages.pins.empty')}</p>}
      {pins.length > 0 && (
        <ul className={styles.pinsList}>
          {pins.map((pin) => (
            <li key={String(pin.message_id)} className={styles.pinItem}>
              <div className={styles.header}>
                <span className={styles.author}>{author(pin)}</span>
                {typeof pin.created_at === 'number' && <span className={styles.time}>{formatFullTime(pin.created_at, i18n.language)}</span>}
              </div>
              {/* A pin is a message: drawn by the one renderer, with its attachments behind their covers. */}
              <div className={styles.content}>
                <MessageMarkup text={text(pin.content)} allowEmbeds={false} realmAddress={serverUrl} attachments={pinAttachments(pin)} senderName={author(pin)} />
                <MessageAttachments attachments={pinAttachments(pin)} realmAddress={serverUrl} text={text(pin.content)} senderName={author(pin)} />
              </div>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
