import { Hash } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { findServer, useServerStore } from '../../stores/serverStore';
import { ChannelSidebar, ChannelTypeIcon } from '../channels';
import { MessagePane } from '../messages';
import { ForumView, ThreadPanel } from '../threads';
import { VoiceChannelView } from '../voice';
import { RulesChannelView } from '../welcome';
import { OwnerSetupBar } from './OwnerSetupBar';
import styles from './Workspace.module.css';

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
      <ChannelSidebar key={url} url={url} realmName={realmName} />
      <main className={styles.content}>
        <OwnerSetupBar url={url} />
        <header className={styles.contentHeader}>
          {channel && <ChannelTypeIcon type={channel.type} />}
          <span>{channel?.name ?? realmName}</span>
        </header>
        {channel && channel.type === 'forum' ? (
          <ForumView serverUrl={url} channel={channel} />
        ) : channel && channel.type === 'rules' ? (
          <RulesChannelView serverUrl={url} channel={channel} />
        ) : channel && channel.type === 'voice' ? (
          <VoiceChannelView channel={channel} />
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
