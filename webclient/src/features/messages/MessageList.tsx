export interface MessageListProps {
  serverUrl: string;
  channelId: string;
  /** Set when the list shows a thread's replies instead of the channel. */
  threadId?: string | null;
}

/** The messages of one channel or thread, newest at the bottom. */
export function MessageList({ channelId, threadId }: MessageListProps) {
  return <div role="log" aria-label="Messages" data-channel={channelId} data-thread={threadId ?? undefined} />;
}
