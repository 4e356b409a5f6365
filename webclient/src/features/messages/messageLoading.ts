import { getMessages, getThreadMessages, mayHaveOlder } from '../../api/endpoints/messages';
import { errorText } from '../../api/httpClient';
import { parseMessage } from '../../realtime/parseMessage';
import { useAuthStore } from '../../stores/authStore';
import { oldestConfirmedId, withReacted } from '../../stores/messageList';
import { listKeyOf, useMessageStore, type ChatMessage, type MessageListRef } from '../../stores/messageStore';
import { realmUserId } from './currentUser';

export type LoadResult = { ok: true } | { ok: false; reason: 'busy' | 'complete' | 'failed'; error?: string };

const fetchPage = (ref: MessageListRef, before?: string | number) =>
  ref.threadId ? getThreadMessages(ref.threadId, before) : getMessages(ref.channelId, before);

/** A page as the store keeps it: malformed entries left out, reactions marked for this user. */
function toMessages(raw: unknown[]): ChatMessage[] {
  const me = realmUserId(useAuthStore.getState().user);
  return raw.flatMap((item) => {
    const message = parseMessage(item);
    return message ? [{ ...message, reactions: withReacted(message.reactions ?? [], me) }] : [];
  });
}

async function load(ref: MessageListRef, older: boolean): Promise<LoadResult> {
  const store = useMessageStore.getState();
  const key = listKeyOf(ref.channelId, ref.threadId);
  if (store.loadingMore[key]) return { ok: false, reason: 'busy' };
  const list = (ref.threadId ? store.messagesByThread[ref.threadId] : store.messagesByChannel[ref.channelId]) ?? [];
  const before = older ? oldestConfirmedId(list) : null;
  if (older && (store.hasMore[key] === false || before === null)) return { ok: false, reason: 'complete' };
  store.setLoadingMore(key, true);
  try {
    const raw = await fetchPage(ref, before ?? undefined);
    const page = Array.isArray(raw) ? raw : [];
    // The length the realm sent decides, not what was left after dropping malformed entries.
    const more = mayHaveOlder(page);
    if (older) useMessageStore.getState().applyOlderPage(ref, toMessages(page), more);
    else useMessageStore.getState().applyLatestPage(ref, toMessages(page), more);
    return { ok: true };
  } catch (thrown) {
    return { ok: false, reason: 'failed', error: errorText(thrown, 'Could not load messages') };
  } finally {
    useMessageStore.getState().setLoadingMore(key, false);
  }
}

/** Loads the newest page of a list (on opening it). */
export const loadLatestMessages = (ref: MessageListRef) => load(ref, false);

/** Loads the page before the oldest loaded message, unless the start was reached. */
export const loadOlderMessages = (ref: MessageListRef) => load(ref, true);
