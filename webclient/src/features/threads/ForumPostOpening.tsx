import { useEffect, useState } from 'react';
import type { ChatMessage } from '../../stores/messageStore';
import type { Thread } from '../../stores/threadStore';
import { realmFileUrl } from './threadModel';
import { fetchPostOpening } from './threadOperations';
import styles from './Threads.module.css';

const fileNameOf = (url: string) => decodeURIComponent(url.split(/[?#]/)[0].split('/').pop() ?? '') || url;
const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** What the author wrote to open a forum post, shown above the replies as plain text. */
export function ForumPostOpening({ serverUrl, post }: { serverUrl: string; post: Thread }) {
  const [opening, setOpening] = useState<{ postId: string; message: ChatMessage | null } | null>(null);
  const parentId = post.parent_message_id;
  const channelId = String(post.channel_id ?? '');

  useEffect(() => {
    if (typeof parentId !== 'number' && typeof parentId !== 'string') return undefined;
    let current = true;
    void fetchPostOpening(channelId, parentId).then((result) => {
      if (current) setOpening({ postId: String(post.id), message: result.ok ? result.value : null });
    });
    return () => {
      current = false;
    };
  }, [channelId, parentId, post.id]);

  const message = opening?.postId === String(post.id) ? opening.message : null;
  if (!message) return null;
  const author = text(message.display_name) || text(message.username);
  return (
    <div className={styles.opening}>
      {author && <p className={styles.openingAuthor}>{author}</p>}
      {message.content && <p className={styles.openingText}>{message.content}</p>}
      {(message.attachments ?? []).map((attachment) => {
        const url = realmFileUrl(serverUrl, attachment.url);
        if (!url) return null;
        const name = fileNameOf(attachment.url);
        return attachment.mime?.startsWith('image/') ? (
          <img key={attachment.url} className={styles.openingImage} src={url} alt={name} />
        ) : (
          <a key={attachment.url} href={url} target="_blank" rel="noreferrer noopener">{name}</a>
        );
      })}
    </div>
  );
}
