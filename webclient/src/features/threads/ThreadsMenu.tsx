import { MessagesSquare } from 'lucide-react';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useThreadStore, type Thread } from '../../stores/threadStore';
import { IconButton, Menu, type MenuItem } from '../../ui';
import { isArchived, threadName } from './threadModel';
import { fetchThreads, openThread } from './threadOperations';

const NO_THREADS: Thread[] = [];

/** The "Threads" menu button: the active channel's threads, the open one checked. */
export function ThreadsMenu({ serverUrl, channelId }: { serverUrl: string; channelId: string }) {
  const { t } = useTranslation();
  const threads = useThreadStore((state) => state.threadsByChannel[channelId] ?? NO_THREADS);
  const activeThreadId = useThreadStore((state) => state.activeThreadId);

  useEffect(() => {
    void fetchThreads(channelId);
  }, [channelId]);

  const items: MenuItem[] =
    threads.length === 0
      ? [{ id: 'none', label: t('threads.panel.noThreads'), onSelect: () => undefined }]
      : threads.map((thread) => ({
          id: String(thread.id),
          label: isArchived(thread) ? t('threads.panel.archivedItem', { name: threadName(thread) }) : threadName(thread),
          checked: activeThreadId === String(thread.id),
          onSelect: () => openThread(serverUrl, thread),
        }));

  return (
    <Menu
      label={t('threads.panel.channelThreads')}
      items={items}
      trigger={({ ref, ...props }) => <IconButton ref={ref} label={t('threads.panel.threads')} icon={<MessagesSquare size={18} />} {...props} />}
    />
  );
}
