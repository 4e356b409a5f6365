import { Hash, LogOut, Settings, Volume2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { logout } from '../../session/signOut';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore, type Channel } from '../../stores/channelStore';
import { findServer, useServerStore } from '../../stores/serverStore';
import { LOCAL_KEYS } from '../../storage/keys';
import { readJson, writeItem } from '../../storage/webStorage';
import { IconButton } from '../../ui';
import { classNames } from '../../ui/classNames';
import { useUIStore } from '../../stores/uiStore';
import { MessagePane } from '../messages';
import { ForumView, ThreadPanel } from '../threads';
import { OwnerSetupBar } from './OwnerSetupBar';
import styles from './Workspace.module.css';

function rememberChannel(url: string, channelId: string): void {
  const stored = readJson<Record<string, string>>('local', LOCAL_KEYS.lastChannels) ?? {};
  writeItem('local', LOCAL_KEYS.lastChannels, JSON.stringify({ ...stored, [url]: channelId }));
}

const ChannelIcon = ({ type }: { type: string }) => (type === 'voice' ? <Volume2 size={18} aria-hidden="true" /> : <Hash size={18} aria-hidden="true" />);

function ChannelSidebar({ url, realmName }: { url: string; realmName: string }) {
  const { t } = useTranslation();
  const channels = useChannelStore((state) => state.channels);
  const categories = useChannelStore((state) => state.categories);
  const activeChannelId = useChannelStore((state) => state.activeChannelId);
  const user = useAuthStore((state) => state.user);

  const groups = [
    { id: null as string | null, name: t('workspace.uncategorized'), channels: channels.filter((channel) => !channel.categoryId || !categories.some((category) => category.id === channel.categoryId)) },
    ...categories.map((category) => ({ id: category.id as string | null, name: category.name, channels: channels.filter((channel) => channel.categoryId === category.id) })),
  ].filter((group) => group.channels.length > 0);

  const open = (channel: Channel) => {
    useChannelStore.getState().setActiveChannelId(channel.id);
    rememberChannel(url, channel.id);
  };

  const displayName = user?.displayName || user?.username || '';
  return (
    <aside className={styles.sidebar} aria-label={t('workspace.channels')}>
      <header className={styles.realmHeader}>
        <h1>{realmName}</h1>
      </header>
      <nav className={styles.channelList} aria-label={t('workspace.channels')}>
        {groups.length === 0 && <p className={styles.muted}>{t('workspace.noChannels')}</p>}
        {groups.map((group) => (
          <section key={group.id ?? 'none'} aria-label={group.name}>
            <h2 className={styles.categoryName}>{group.name}</h2>
            <ul className={styles.channelGroup}>
              {group.channels.map((channel) => (
                <li key={channel.id}>
                  <button
                    type="button"
                    className={classNames(styles.channelButton, channel.id === activeChannelId && styles.channelActive)}
                    aria-current={channel.id === activeChannelId ? 'page' : undefined}
                    onClick={() => open(channel)}
                  >
                    <ChannelIcon type={channel.type} />
                    <span className={styles.channelName}>{channel.name}</span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
        ))}
      </nav>
      <div className={styles.userPanel}>
        <span className={styles.avatar} aria-hidden="true">{displayName.slice(0, 1).toUpperCase()}</span>
        <div className={styles.userText}>
          <div className={styles.userName}>{displayName}</div>
          <div className={styles.userRole}>{user?.isOwner ? t('workspace.status.owner') : t('workspace.status.member')}</div>
        </div>
        <IconButton label={t('workspace.settings')} icon={<Settings size={18} />} onClick={() => useUIStore.getState().openModal('ProfileSettingsModal')} />
        <IconButton label={t('workspace.signOut')} icon={<LogOut size={18} />} onClick={logout} />
      </div>
    </aside>
  );
}

/** One realm: its channels on the left, the chosen channel on the right. */
export function RealmView({ url }: { url: string }) {
  const { t } = useTranslation();
  const entry = useServerStore((state) => state.servers.find((server) => server.url === url)) ?? findServer(url);
  const info = useAuthStore((state) => state.serverInfo);
  const realmName = entry?.name ?? (typeof info?.name === 'string' ? info.name : url);
  const channels = useChannelStore((state) => state.channels);
  const activeChannelId = useChannelStore((state) => state.activeChannelId);
  const channel = channels.find((candidate) => candidate.id === activeChannelId) ?? null;
  return (
    <>
      <ChannelSidebar url={url} realmName={realmName} />
      <main className={styles.content}>
        <OwnerSetupBar url={url} />
        <header className={styles.contentHeader}>
          {channel && <ChannelIcon type={channel.type} />}
          <span>{channel?.name ?? realmName}</span>
        </header>
        {channel && channel.type === 'forum' ? (
          <ForumView serverUrl={url} channel={channel} />
        ) : channel && channel.type !== 'voice' && channel.type !== 'theater' ? (
          <MessagePane serverUrl={url} channel={channel} />
        ) : (
          <div className={styles.contentBody}>
            {channel ? (
              <>
                <span className={styles.welcomeIcon} aria-hidden="true"><Hash size={32} /></span>
                <h2 className={styles.welcomeTitle}>{t('workspace.welcomeTitle', { channel: channel.name })}</h2>
                <p className={styles.muted}>{t('workspace.welcomeBody', { channel: channel.name, realm: realmName })}</p>
              </>
            ) : (
              <p className={styles.muted}>{t('workspace.emptyRealm')}</p>
            )}
          </div>
        )}
      </main>
      <ThreadPanel serverUrl={url} />
    </>
  );
}
