import { X } from 'lucide-react';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore, type Channel } from '../../stores/channelStore';
import { useThreadStore, type Thread } from '../../stores/threadStore';
import { IconButton } from '../../ui';
import { Composer } from '../composer';
import { MessageList } from '../messages';
import { isArchived, threadChannelId, threadName } from './threadModel';
import { canManageThread, canWriteInThread, isForumChannel } from './threadRights';
import { ForumPostOpening } from './ForumPostOpening';
import { closeThread } from './threadOperations';
import { ThreadManageControls } from './ThreadManageControls';
import { ThreadsMenu } from './ThreadsMenu';
import styles from './Threads.module.css';

/** Channels whose messages can start threads; forums list their posts themselves. */
const holdsThreads = (channel: Channel | null): channel is Channel =>
  channel !== null && channel.type !== 'forum' && channel.type !== 'voice' && channel.type !== 'theater';

function OpenThread({ serverUrl, thread, channel }: { serverUrl: string; thread: Thread; channel: Channel | null }) {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const name = threadName(thread);
  const channelId = threadChannelId(thread) || channel?.id || '';
  const archived = isArchived(thread);
  const canWrite = canWriteInThread(user, channel);
  return (
    <aside className={styles.panel} aria-label={t('threads.panel.region')}>
      <header className={styles.panelHeader}>
        <h2 className={styles.panelTitle}>{name}</h2>
        <div className={styles.panelTools}>
          {holdsThreads(channel) && <ThreadsMenu serverUrl={serverUrl} channelId={channel.id} />}
          {canManageThread(user, channel, thread) && <ThreadManageControls key={String(thread.id)} thread={thread} />}
          <IconButton label={t('threads.panel.close')} icon={<X size={18} />} onClick={closeThread} />
        </div>
      </header>
      {isForumChannel(channel) && <ForumPostOpening serverUrl={serverUrl} post={thread} />}
      <div className={styles.panelBody}>
        <MessageList serverUrl={serverUrl} channelId={channelId} threadId={String(thread.id)} />
      </div>
      {archived ? (
        <p className={styles.panelNotice}>{t('threads.panel.archivedNotice')}</p>
      ) : canWrite ? (
        <Composer serverUrl={serverUrl} channelId={channelId} threadId={String(thread.id)} label={t('threads.panel.messageLabel', { name })} />
      ) : (
        <p className={styles.panelNotice}>{t('threads.panel.cannotWrite')}</p>
      )}
    </aside>
  );
}

/** The open thread beside the channel: its replies and a composer of its own. */
export function ThreadPanel({ serverUrl }: { serverUrl: string }) {
  const openThread = useThreadStore((state) => state.activeThread);
  const openedOn = useThreadStore((state) => state.activeThreadRealm);
  // A thread opened on another realm is not this realm's, whatever its ids say.
  const thread = openedOn === null || openedOn === serverUrl ? openThread : null;
  const activeChannelId = useChannelStore((state) => state.activeChannelId);
  const channels = useChannelStore((state) => state.channels);
  const activeChannel = channels.find((channel) => channel.id === activeChannelId) ?? null;
  const threadChannel = thread ? (channels.find((channel) => channel.id === threadChannelId(thread)) ?? null) : null;

  // A thread belongs with its channel: moving to another channel closes it.
  const openChannelId = thread ? threadChannelId(thread) : '';
  const elsewhere = openThread !== null && thread === null;
  useEffect(() => {
    if (elsewhere || (openChannelId && activeChannelId && openChannelId !== activeChannelId)) closeThread();
  }, [elsewhere, openChannelId, activeChannelId]);

  if (thread) return <OpenThread serverUrl={serverUrl} thread={thread} channel={threadChannel ?? activeChannel} />;
  if (!holdsThreads(activeChannel)) return null;
  return (
    <div className={styles.rail}>
      <ThreadsMenu serverUrl={serverUrl} channelId={activeChannel.id} />
    </div>
  );
}
