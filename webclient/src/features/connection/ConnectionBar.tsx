import { AlertTriangle, WifiOff } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { connectionBar } from './connectionBarState';
import styles from './Connection.module.css';
import { useRestartSeconds } from './useRestartSeconds';

/** The state of the shown realm's connection, above the content; nothing while connected. */
export function ConnectionBar() {
  const { t } = useTranslation();
  const status = useUIStore((state) => state.connectionStatus);
  const serverRestartPending = useUIStore((state) => state.serverRestartPending);
  const blockedFromPage = useUIStore((state) => state.sslBlockedServerUrl !== null);
  const central = useAuthStore(isCentralAccount);
  const localRealm = useAuthStore((state) => state.serverUrl);
  const activeRealm = useServerStore((state) => state.activeServerUrl);
  const secondsSinceRestart = useRestartSeconds(serverRestartPending);
  const realmShown = central ? activeRealm !== null : (activeRealm ?? localRealm) !== null;

  const bar = connectionBar({ status, serverRestartPending, secondsSinceRestart, realmShown, blockedFromPage });
  if (!bar) return null;
  const text = bar.text === 'restartingCountdown' ? t('connection.restartingCountdown', { seconds: bar.seconds }) : t(`connection.${bar.text}`);
  const Icon = bar.tone === 'danger' ? WifiOff : AlertTriangle;
  return (
    <div className={`${styles.bar} ${bar.tone === 'danger' ? styles.danger : styles.warning}`} role="status" aria-label={t('connection.barLabel')} data-tone={bar.tone}>
      <Icon size={16} aria-hidden="true" className={styles.icon} />
      <span>{text}</span>
    </div>
  );
}
