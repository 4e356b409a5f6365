import { ScrollText } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getWelcomeSettings } from '../../api/endpoints/administration';
import { useAuthStore } from '../../stores/authStore';
import type { Channel } from '../../stores/channelStore';
import { findServer, useServerStore } from '../../stores/serverStore';
import { realmAddress, toBoard, type WelcomeBoard } from './board/boardTypes';
import styles from './rules/Rules.module.css';
import { RulesView } from './rules/RulesView';

type Loaded = { url: string; board: WelcomeBoard | null };

/** A "rules" channel: the realm's rules, read-only. */
export function RulesChannelView({ serverUrl }: { serverUrl: string; channel: Channel }) {
  const { t } = useTranslation();
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const entry = useServerStore((state) => state.servers.find((server) => server.url === serverUrl)) ?? findServer(serverUrl);
  const info = useAuthStore((state) => state.serverInfo);
  const name = entry?.name ?? (typeof info?.name === 'string' && info.name ? info.name : t('welcome.rulesChannel.thisRealm'));
  const icon = entry?.icon ?? realmAddress(serverUrl, typeof info?.serverIcon === 'string' ? info.serverIcon : null);

  useEffect(() => {
    let live = true;
    getWelcomeSettings()
      .then((answer) => live && setLoaded({ url: serverUrl, board: toBoard(answer) }))
      .catch(() => live && setLoaded({ url: serverUrl, board: null }));
    return () => {
      live = false;
    };
  }, [serverUrl]);

  // A list of another realm still on screen counts as not loaded yet.
  const current = loaded?.url === serverUrl ? loaded : null;
  return (
    <div className={styles.page}>
      <header className={styles.pageHeader}>
        {icon ? <img className={styles.realmIcon} src={icon} alt="" /> : <span className={styles.realmIcon} aria-hidden="true"><ScrollText size={22} /></span>}
        <div>
          <h2 className={styles.pageTitle}>{t('welcome.rulesChannel.title')}</h2>
          <p className={styles.realmName}>{name}</p>
        </div>
      </header>
      {current === null ? (
        <p className={styles.realmName} role="status">{t('welcome.rulesChannel.loading')}</p>
      ) : current.board === null ? (
        <p className={styles.failed} role="alert">{t('welcome.rulesChannel.failed')}</p>
      ) : (
        <RulesView serverUrl={serverUrl} board={current.board} />
      )}
    </div>
  );
}
