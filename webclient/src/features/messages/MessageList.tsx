import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { emitMessageDelete } from '../../realtime';
import { useChannelStore } from '../../stores/channelStore';
import { listKeyOf, useMessageStore, type ChatMessage } from '../../stores/messageStore';
import { Button, showToast } from '../../ui';
import { DeleteMessageDialog } from './DeleteMessageDialog';
import { buildRows, type ListRow } from './grouping';
import { formatDay } from './display';
import { loadLatestMessages, loadOlderMessages } from './messageLoading';
import { MessageItem } from './MessageItem';
import { useMessageRights } from './messageRights';
import styles from './Messages.module.css';
import { fetchPins, setMessagePinned } from './pins';
import { BOTTOM_SLACK_PX, isNearBottom, wantsOlderPage } from './scrollKeeping';
import { useNow } from './useNow';

export interface MessageListProps {
  serverUrl: string;
  channelId: string;
  /** Set when the list shows a thread's replies instead of the channel. */
  threadId?: string | null;
}

const NO_MESSAGES: ChatMessage[] = [];
const NO_IDS: string[] = [];

function estimateRow(row: ListRow): number {
  if (row.kind === 'start') return 110;
  if (row.kind === 'day') return 40;
  const attachments = row.message.attachments?.length ?? 0;
  return (row.grouped ? 26 : 60) + attachments * 120 + ((row.message.reactions?.length ?? 0) > 0 ? 32 : 0);
}

/** The messages of one channel or thread, newest at the bottom; only the rows on screen are drawn. */
export function MessageList({ serverUrl, channelId, threadId = null }: MessageListProps) {
  const { t, i18n } = useTranslation();
  const listRef = useMemo(() => ({ channelId, threadId }), [channelId, threadId]);
  const key = listKeyOf(channelId, threadId);
  const messages = useMessageStore((s) => (threadId ? s.messagesByThread[threadId] : s.messagesByChannel[channelId]) ?? NO_MESSAGES);
  const hasMore = useMessageStore((s) => s.hasMore[key]);
  const loading = useMessageStore((s) => s.loadingMore[key] === true);
  const pinnedIds = useMessageStore((s) => s.pinnedByChannel[channelId] ?? NO_IDS);
  const channelName = useChannelStore((s) => s.channels.find((c) => c.id === channelId)?.name ?? '');
  const rightsNow = useMessageRights(channelId, threadId !== null);
  const rights = useMemo(() => rightsNow, [rightsNow.me, rightsNow.reply, rightsNow.react, rightsNow.manage, rightsNow.pin, rightsNow.thread]); // eslint-disable-line react-hooks/exhaustive-deps
  const nowMs = useNow(60_000);
  // Remembered per list, so a list shown for another channel or thread starts afresh.
  const [failedKey, setFailedKey] = useState<string | null>(null);
  const failed = failedKey === key;
  const [deleting, setDeleting] = useState<ChatMessage | null>(null);

  const load = useCallback(
    (older: boolean) =>
      void (older ? loadOlderMessages(listRef) : loadLatestMessages(listRef)).then((result) => {
        if (!result.ok && result.reason === 'failed') setFailedKey(listKeyOf(listRef.channelId, listRef.threadId));
      }),
    [listRef],
  );

  useEffect(() => {
    load(false);
    if (!listRef.threadId) void fetchPins(listRef.channelId);
  }, [listRef, load]);

  const rows = useMemo(() => buildRows(messages, hasMore === false), [messages, hasMore]);
  const byId = useMemo(() => new Map(messages.map((m) => [String(m.id), m])), [messages]);
  const pinned = useMemo(() => new Set(pinnedIds), [pinnedIds]);

  const scrollRef = useRef<HTMLDivElement>(null);
  // The virtualiser hands out fresh functions on every render; nothing here memoises them.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: (index) => estimateRow(rows[index]),
    getItemKey: (index) => rows[index].key,
    overscan: 6,
    // Older pages go in front without moving what the reader sees; new messages at the end
    // pull the view down only while it is at the bottom.
    anchorTo: 'end',
    followOnAppend: true,
    scrollEndThreshold: BOTTOM_SLACK_PX,
  });

  const atBottomRef = useRef(true);
  const reportBottom = useCallback(
    (atBottom: boolean) => {
      if (atBottomRef.current === atBottom) return;
      atBottomRef.current = atBottom;
      if (!threadId) useChannelStore.getState().setAtBottom(channelId, atBottom);
    },
    [channelId, threadId],
  );
  useEffect(() => {
    atBottomRef.current = true;
    if (!threadId) useChannelStore.getState().setAtBottom(channelId, true);
  }, [channelId, threadId]);

  const checkScroll = useCallback(
    (scrolled: boolean) => {
      const element = scrollRef.current;
      if (!element) return;
      if (scrolled) reportBottom(isNearBottom(element));
      if (!failed && wantsOlderPage(element, { hasMore, loading }, scrolled)) load(true);
    },
    [failed, hasMore, load, loading, reportBottom],
  );
  // A page that does not fill the view gives no scroll event to ask for the next one.
  useEffect(() => checkScroll(false), [checkScroll, rows.length]);

  // A list shown again with messages already loaded opens at its end, like a new one.
  useLayoutEffect(() => {
    if (virtualizer.options.count > 0) virtualizer.scrollToEnd();
  }, [virtualizer, key]);

  const onTogglePin = useCallback(
    (message: ChatMessage, pin: boolean) =>
      void setMessagePinned(channelId, message.id, pin).then((result) => {
        if (!result.ok) showToast(result.error || t('messages.pins.pinFailed'), 'error');
      }),
    [channelId, t],
  );

  const renderRow = (row: ListRow) => {
    if (row.kind === 'start') {
      return threadId ? (
        <p className={styles.notice}>{t('messages.threadStart')}</p>
      ) : (
        <div className={styles.start}>
          <h2 className={styles.startTitle}>{t('messages.startTitle', { channel: channelName })}</h2>
          <p className={styles.startBody}>{t('messages.startBody', { channel: channelName })}</p>
        </div>
      );
    }
    if (row.kind === 'day') return <div className={styles.day} role="separator">{formatDay(row.at, i18n.language)}</div>;
    const reply = row.message.reply_to;
    return (
      <MessageItem
        serverUrl={serverUrl}
        channelId={channelId}
        threadId={threadId}
        message={row.message}
        grouped={row.grouped}
        replied={reply != null && typeof reply !== 'object' ? (byId.get(String(reply)) ?? null) : null}
        rights={rights}
        pinned={pinned.has(String(row.message.id))}
        nowMs={nowMs}
        onDelete={setDeleting}
        onTogglePin={onTogglePin}
      />
    );
  };

  const items = virtualizer.getVirtualItems();
  return (
    <div className={styles.listFrame}>
      <div ref={scrollRef} className={styles.scroller} role="log" aria-label={t('messages.list')} aria-busy={loading} tabIndex={0} onScroll={() => checkScroll(true)}>
        <div className={styles.rows} style={{ height: virtualizer.getTotalSize() }}>
          {items.map((item) => (
            <div key={item.key} data-index={item.index} ref={virtualizer.measureElement} className={styles.rowSlot} style={{ transform: `translateY(${item.start}px)` }}>
              {renderRow(rows[item.index])}
            </div>
          ))}
        </div>
      </div>
      {/* Over the list, not in it: a line that comes and goes inside would move every row. */}
      {loading && <p className={styles.overlayNotice}>{hasMore === undefined ? t('messages.loading') : t('messages.loadingOlder')}</p>}
      {failed && (
        <div className={styles.overlayNotice} role="alert">
          {t('messages.loadFailed')}{' '}
          <Button
            size="small"
            onClick={() => {
              setFailedKey(null);
              load(messages.length > 0);
            }}
          >
            {t('messages.tryAgain')}
          </Button>
        </div>
      )}
      <DeleteMessageDialog
        open={deleting !== null}
        onClose={() => setDeleting(null)}
        onConfirm={() => {
          if (deleting) emitMessageDelete(deleting.id, serverUrl);
          setDeleting(null);
        }}
      />
    </div>
  );
}
