import { MessageSquare } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { Thread } from '../../stores/threadStore';
import { MessageAttachments, type MarkupAttachment } from '../markup';
import { authorNameOf, coverImageOf, coverTagsOf, isArchived, lastActivityAt, replyCountOf, threadName } from './threadModel';
import styles from './Forum.module.css';

function formatTime(unixSeconds: number, language: string): string {
  if (!unixSeconds) return '';
  return new Date(unixSeconds * 1000).toLocaleString(language, { dateStyle: 'medium', timeStyle: 'short' });
}

/** One post as a card: the title opens it; cover, author and last activity describe it. */
export function ForumPostCard({ serverUrl, post, onOpen }: { serverUrl: string; post: Thread; onOpen: (post: Thread) => void }) {
  const { t, i18n } = useTranslation();
  const title = threadName(post);
  const coverPath = coverImageOf(post);
  const coverTags = coverTagsOf(post);
  // The cover is an image the realm stores like any attachment: it goes through the same view, so
  // its content cover and the guard on outside requests apply to it as well.
  const cover = useMemo<MarkupAttachment[]>(() => (coverPath ? [{ url: coverPath, mime: 'image/*', name: '', nsfw_tags: coverTags }] : []), [coverPath, coverTags]);
  const author = authorNameOf(post);
  const replies = replyCountOf(post);
  const activity = lastActivityAt(post);
  return (
    <article className={styles.card}>
      {cover.length > 0 && (
        <div className={styles.cover}>
          <MessageAttachments attachments={cover} realmAddress={serverUrl} />
        </div>
      )}
      <div className={styles.cardBody}>
        <h3 className={styles.cardTitle}>
          {/* The button covers the whole card (see the CSS), so a click anywhere opens the post. */}
          <button type="button" className={styles.cardButton} onClick={() => onOpen(post)}>
            {title}
          </button>
        </h3>
        <p className={styles.meta}>
          {author && <span>{t('threads.forum.by', { name: author })}</span>}
          {activity > 0 && (
            <time dateTime={new Date(activity * 1000).toISOString()}>{t('threads.forum.lastActivity', { time: formatTime(activity, i18n.language) })}</time>
          )}
        </p>
        <p className={styles.meta}>
          {replies !== null && (
            <span className={styles.replies}>
              <MessageSquare size={14} aria-hidden="true" />
              {t('threads.forum.replies', { count: replies })}
            </span>
          )}
          {isArchived(post) && <span className={styles.badge}>{t('threads.forum.archived')}</span>}
        </p>
      </div>
    </article>
  );
}
