import { useEffect, useState } from 'react';
import type { ChatMessage } from '../../stores/messageStore';
import type { Thread } from '../../stores/threadStore';
import { MessageAttachments, MessageMarkup, type MarkupAttachment } from '../markup';
import { fetchPostOpening } from './threadOperations';
import styles from './Threads.module.css';

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** What the author wrote to open a forum post, drawn like any message above the replies. */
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
  const attachments = (message.attachments ?? []).map((attachment) => {
    const own = (attachment as MarkupAttachment).nsfw_tags;
    return { ...attachment, nsfw_tags: Array.isArray(own) ? own : message.nsfw_tags } as MarkupAttachment;
  });
  const content = typeof message.content === 'string' ? message.content : '';
  return (
    <div className={styles.opening}>
      {author && <p className={styles.openingAuthor}>{author}</p>}
      {content && <MessageMarkup className={styles.openingText} text={content} realmAddress={serverUrl} attachments={attachments} senderName={author} />}
      <MessageAttachments attachments={attachments} realmAddress={serverUrl} text={content} senderName={author} />
    </div>
  );
}
