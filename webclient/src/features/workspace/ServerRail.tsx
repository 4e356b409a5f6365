import { Home, LogOut, Plus, Settings } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { logout } from '../../session/signOut';
import { iconUrl } from '../../session/servers/serverEntry';
import { goHome, switchServer } from '../../session/servers/switchServer';
import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { useServerStore, type RealmServerEntry } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { classNames } from '../../ui/classNames';
import styles from './Workspace.module.css';

function ServerIcon({ server }: { server: Pick<RealmServerEntry, 'name' | 'icon'> }) {
  return server.icon ? <img src={server.icon} alt="" /> : <>{server.name.slice(0, 1).toUpperCase()}</>;
}

export function ServerRail() {
  const { t } = useTranslation();
  const central = useAuthStore(isCentralAccount);
  const localServerUrl = useAuthStore((state) => state.serverUrl);
  const localInfo = useAuthStore((state) => state.serverInfo);
  const servers = useServerStore((state) => state.servers);
  const layout = useServerStore((state) => state.serverLayout);
  const folders = useServerStore((state) => state.serverFolders);
  const active = useServerStore((state) => state.activeServerUrl);

  const ordered = layout.flatMap((item) =>
    item.type === 'server' ? servers.filter((server) => server.url === item.url) : servers.filter((server) => folders.find((folder) => folder.id === item.folderId)?.serverUrls.includes(server.url)),
  );

  return (
    <nav className={styles.rail} aria-label={t('workspace.servers')}>
      {central && (
        <>
          <button type="button" className={classNames(styles.railItem, active === null && styles.railItemActive)} aria-label={t('workspace.home')} title={t('workspace.home')} onClick={goHome}>
            <Home size={22} aria-hidden="true" />
          </button>
          <span className={styles.railSeparator} aria-hidden="true" />
          {ordered.map((server) => (
            <button
              key={server.url}
              type="button"
              title={server.name}
              className={classNames(styles.railItem, active === server.url && styles.railItemActive, server.realmTrust.state === 'changed' && styles.railItemWarning)}
              aria-label={server.realmTrust.state === 'changed' ? `${server.name} (${t('workspace.changedBadge')})` : server.name}
              aria-current={active === server.url ? 'page' : undefined}
              onClick={() => void switchServer(server.url)}
            >
              <ServerIcon server={server} />
            </button>
          ))}
          <button type="button" className={styles.railItem} aria-label={t('workspace.addServer')} title={t('workspace.addServer')} onClick={goHome}>
            <Plus size={22} aria-hidden="true" />
          </button>
        </>
      )}
      {!central && localServerUrl && (
        <button type="button" className={classNames(styles.railItem, styles.railItemActive)} aria-current="page" aria-label={String(localInfo?.name ?? localServerUrl)}>
          <ServerIcon server={{ name: String(localInfo?.name ?? localServerUrl), icon: iconUrl(localServerUrl, localInfo?.serverIcon) }} />
        </button>
      )}
      <span className={styles.railSpacer} />
      <button
        type="button"
        className={styles.railItem}
        aria-label={t('workspace.settings')}
        title={t('workspace.settings')}
        onClick={() => useUIStore.getState().openModal('ProfileSettingsModal')}
      >
        <Settings size={20} aria-hidden="true" />
      </button>
      <button type="button" className={styles.railItem} aria-label={t('workspace.signOut')} title={t('workspace.signOut')} onClick={logout}>
        <LogOut size={20} aria-hidden="true" />
      </button>
    </nav>
  );
}
