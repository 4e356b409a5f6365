import { ShieldAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useServerStore } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import styles from './Workspace.module.css';

export function WorkspaceBanners() {
  const { t } = useTranslation();
  const blocked = useUIStore((state) => state.sslBlockedServerUrl);
  const listAvailable = useServerStore((state) => state.listAvailable);
  const listLoadFailure = useServerStore((state) => state.listLoadFailure);
  const listSyncFailed = useServerStore((state) => state.listSyncFailed);
  return (
    <>
      {blocked && (
        <div className={styles.banner} role="alert">
          <ShieldAlert size={18} className={styles.bannerIcon} aria-hidden="true" />
          {t('session.sslBlocked')}
        </div>
      )}
      {!listAvailable && (
        <div className={styles.banner} role="status">
          <ShieldAlert size={18} className={styles.bannerIcon} aria-hidden="true" />
          {t(listLoadFailure === 'unreachable' ? 'workspace.listUnreachable' : 'workspace.listUnavailable')}
        </div>
      )}
      {listAvailable && listSyncFailed && (
        <div className={styles.banner} role="status">
          <ShieldAlert size={18} className={styles.bannerIcon} aria-hidden="true" />
          {t('workspace.listSyncFailed')}
        </div>
      )}
    </>
  );
}
