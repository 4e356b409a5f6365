import { Pin } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Composer } from '../composer';
import type { Channel } from '../../stores/channelStore';
import { IconButton } from '../../ui';
import { MessageList } from './MessageList';
import styles from './Messages.module.css';
import { PinnedMessages } from './PinnedMessages';
import { TypingIndicator } from './TypingIndicator';

/** A text channel: its messages, who is typing and, below them, the composer. */
export function MessagePane({ serverUrl, channel }: { serverUrl: string; channel: Channel }) {
  const { t } = useTranslation();
  const [pinsOpen, setPinsOpen] = useState(false);
  return (
    <div className={styles.pane}>
      <div className={styles.toolbar}>
        <IconButton label={t('messages.pins.button')} icon={<Pin size={18} />} aria-expanded={pinsOpen} onClick={() => setPinsOpen((open) => !open)} />
      </div>
      {pinsOpen && <PinnedMessages key={channel.id} serverUrl={serverUrl} channelId={channel.id} onClose={() => setPinsOpen(false)} />}
      <MessageList key={channel.id} serverUrl={serverUrl} channelId={channel.id} />
      <TypingIndicator channelId={channel.id} />
      <Composer serverUrl={serverUrl} channelId={channel.id} label={t('messages.composerLabel', { channel: channel.name })} />
    </div>
  );
}
