import { Bot } from 'lucide-react';
import { useEffect, useId } from 'react';
import { useTranslation } from 'react-i18next';
import { totalBotDmUnread, useBotStore } from '../../stores/botStore';
import { useUIStore } from '../../stores/uiStore';
import { loadBotDmConversations } from './botDms';
import styles from './BotDms.module.css';

/** The way into the user's private conversations with the realm's bots, with their unread count. */
export function BotDmsEntry({ serverUrl }: { serverUrl: string }) {
  const { t } = useTranslation();
  const countId = useId();
  const held = useBotStore((state) => state.dmsServerUrl === serverUrl);
  const unread = useBotStore((state) => (state.dmsServerUrl === serverUrl ? totalBotDmUnread(state.conversations) : 0));
  useEffect(() => {
    if (!held) void loadBotDmConversations(serverUrl);
  }, [held, serverUrl]);
  return (
    <span className={styles.entry}>
      {/* Not the shared icon button: its tooltip takes the description, which here tells the unread count. */}
      <button
        type="button"
        className={styles.entryButton}
        title={t('bots.dms.open')}
        aria-describedby={unread > 0 ? countId : undefined}
        onClick={() => useUIStore.getState().openModal('BotDmsPanel', { serverUrl })}
      >
        <Bot size={18} aria-hidden="true" />
        <span className="visually-hidden">{t('bots.dms.open')}</span>
      </button>
      {unread > 0 && (
        <span className={styles.badge}>
          <span aria-hidden="true">{unread > 99 ? '99+' : unread}</span>
          <span id={countId} className="visually-hidden">
            {t('bots.dms.unread', { count: unread })}
          </span>
        </span>
      )}
    </span>
  );
}
