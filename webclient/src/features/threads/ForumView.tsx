import { Plus } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../stores/authStore';
import type { Channel } from '../../stores/channelStore';
import { useThreadStore, type Thread } from '../../stores/threadStore';
import { useUIStore } from '../../stores/uiStore';
import { Button } from '../../ui';
import { ForumPostCard } from './ForumPostCard';
import { newestFirst } from './threadModel';
import { canCreatePost } from './threadRights';
import { fetchForumPosts, openThread } from './threadOperations';
import styles from './Forum.module.css';

const NO_POSTS: Thread[] = [];
type Load = 'loading' | 'ready' | 'failed';

/** A forum channel: its posts, newest first, and a way to start one. */
export function ForumView({ serverUrl, channel }: { serverUrl: string; channel: Channel }) {
  const { t } = useTranslation();
  const stored = useThreadStore((state) => state.forumPostsByChannel[channel.id] ?? NO_POSTS);
  const posts = useMemo(() => newestFirst(stored), [stored]);
  const mayPost = useAuthStore((state) => canCreatePost(state.user, channel));
  // Which channel's fetch ended and how; another channel's answer reads as still loading.
  const [loaded, setLoaded] = useState<{ channelId: string; load: Load } | null>(null);
  const [attempt, setAttempt] = useState(0);
  const load: Load = loaded?.channelId === channel.id ? loaded.load : 'loading';

  useEffect(() => {
    let current = true;
    void fetchForumPosts(channel.id).then((result) => {
      if (current) setLoaded({ channelId: channel.id, load: result.ok ? 'ready' : 'failed' });
    });
    return () => {
      current = false;
    };
  }, [channel.id, attempt]);

  const refresh = () => {
    setLoaded(null);
    setAttempt((n) => n + 1);
  };

  const newPost = () => useUIStore.getState().openModal('NewForumPostDialog', { channelId: channel.id, channelName: channel.name });

  return (
    <section className={styles.forum} aria-label={channel.name}>
      <div className={styles.toolbar}>
        {mayPost ? (
          <Button variant="primary" icon={<Plus size={16} aria-hidden="true" />} onClick={newPost}>
            {t('threads.forum.newPost')}
          </Button>
        ) : (
          <p className={styles.muted}>{t('threads.forum.cannotPost')}</p>
        )}
      </div>
      {load === 'failed' && (
        <div className={styles.notice} role="alert">
          {t('threads.forum.loadFailed')}
          <Button size="small" onClick={refresh}>{t('threads.forum.retry')}</Button>
        </div>
      )}
      {load === 'ready' && posts.length === 0 && <p className={styles.muted}>{t('threads.forum.empty')}</p>}
      <ul className={styles.cards} aria-label={t('threads.forum.posts')}>
        {posts.map((post) => (
          <li key={String(post.id)}>
            <ForumPostCard serverUrl={serverUrl} post={post} onOpen={(chosen) => openThread(serverUrl, chosen)} />
          </li>
        ))}
      </ul>
    </section>
  );
}
