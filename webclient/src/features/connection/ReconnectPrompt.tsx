import { RotateCcw, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { dismissReconnectPrompt, realtimeHost, reconnectFromPrompt } from '../../realtime';
import { useUIStore } from '../../stores/uiStore';
import { Button, IconButton } from '../../ui';
import styles from './Connection.module.css';

/** Offers to go back into the voice channel or theater the client could not rejoin by itself. */
export function ReconnectPrompt() {
  const { t } = useTranslation();
  const prompt = useUIStore((state) => state.realtimeReconnectPrompt);
  if (!prompt) return null;
  const reconnect = () => {
    const host = realtimeHost();
    if (host) reconnectFromPrompt(host);
  };
  const text = t(prompt.kind === 'voice' ? 'connection.promptVoice' : 'connection.promptTheater', { channel: prompt.channelName });
  return (
    <div className={`${styles.bar} ${styles.warning}`} role="region" aria-label={t('connection.promptLabel')}>
      <span className={styles.text}>{text}</span>
      <Button size="small" variant="primary" icon={<RotateCcw size={14} aria-hidden="true" />} onClick={reconnect}>
        {t('connection.reconnect')}
      </Button>
      <IconButton size="small" label={t('connection.dismiss')} icon={<X size={16} aria-hidden="true" />} onClick={dismissReconnectPrompt} />
    </div>
  );
}
