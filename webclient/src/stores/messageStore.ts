import { defineStore } from './defineStore';
import {
  findById,
  findByNonce,
  listKeyOf,
  mergeLatestPage,
  prependOlderPage,
  receiveIntoList,
  withReacted,
  type ChatMessage,
  type MessageKey,
  type MessageReaction,
  type MessageStatus,
  type ReceiveOutcome,
} from './messageList';
import { registerSessionReset } from './resetRegistry';

export type { ChatMessage, MessageAttachment, MessageReaction, MessageStatus } from './messageList';
export { listKeyOf } from './messageList';

/** One message list: a channel's, or a thread's inside it. */
export interface MessageListRef {
  channelId: string;
  threadId?: string | null;
}

type Lists = Record<string, ChatMessage[]>;

export interface MessageData {
  messagesByChannel: Lists;
  messagesByThread: Lists;
  hasMore: Record<string, boolean>;
  loadingMore: Record<string, boolean>;
  pinnedByChannel: Record<string, string[]>;
  pinsByChannel: Record<string, unknown[]>;
  scheduledByChannel: Lists;
}

export const initialMessageState = (): MessageData => ({
  messagesByChannel: {},
  messagesByThread: {},
  hasMore: {},
  loadingMore: {},
  pinnedByChannel: {},
  pinsByChannel: {},
  scheduledByChannel: {},
});

/** Where a message lives: its thread's list when it has one, else its channel's. */
const placeOf = (message: { channel_id: MessageKey; thread_id?: MessageKey | null }) =>
  message.thread_id != null
    ? ({ field: 'messagesByThread', key: String(message.thread_id) } as const)
    : ({ field: 'messagesByChannel', key: String(message.channel_id) } as const);

type ListField = 'messagesByChannel' | 'messagesByThread';

function updateList(state: MessageData, field: ListField, listKey: string, change: (list: ChatMessage[]) => ChatMessage[]): Partial<MessageData> {
  return { [field]: { ...state[field], [listKey]: change(state[field][listKey] ?? []) } };
}

/** Applies `change` to every list (channel and thread) that holds a message with this nonce. */
function updateByNonce(state: MessageData, nonce: string, change: (list: ChatMessage[], index: number) => ChatMessage[]): Partial<MessageData> {
  const patch: Partial<MessageData> = {};
  for (const field of ['messagesByChannel', 'messagesByThread'] as const) {
    for (const [listKey, list] of Object.entries(state[field])) {
      const index = findByNonce(list, nonce);
      if (index >= 0) patch[field] = { ...(patch[field] ?? state[field]), [listKey]: change(list, index) };
    }
  }
  return patch;
}

const placeOfList = (ref: MessageListRef) =>
  ref.threadId ? ({ field: 'messagesByThread', key: ref.threadId } as const) : ({ field: 'messagesByChannel', key: ref.channelId } as const);

function applyPage(state: MessageData, ref: MessageListRef, hasMore: boolean, merge: (list: ChatMessage[]) => ChatMessage[]): Partial<MessageData> {
  const place = placeOfList(ref);
  return { ...updateList(state, place.field, place.key, merge), hasMore: { ...state.hasMore, [listKeyOf(ref.channelId, ref.threadId)]: hasMore } };
}

/** The message ids a pin list names (entries carry `message_id`). */
const pinnedIds = (pins: unknown[]): string[] =>
  pins.flatMap((pin) => {
    const id = pin && typeof pin === 'object' ? (pin as Record<string, unknown>).message_id : undefined;
    return typeof id === 'string' || typeof id === 'number' ? [String(id)] : [];
  });

const setStatus = (status: MessageStatus) => (list: ChatMessage[], index: number) =>
  list.map((m, i) => (i === index ? { ...m, status } : m));

export const useMessageStore = defineStore(initialMessageState, (set, get) => ({
  setChannelMessages: (channelId: string, messages: ChatMessage[]) =>
    set((state) => ({ messagesByChannel: { ...state.messagesByChannel, [channelId]: messages } })),
  setThreadMessages: (threadId: string, messages: ChatMessage[]) =>
    set((state) => ({ messagesByThread: { ...state.messagesByThread, [threadId]: messages } })),

  /** The newest page of a list arrived; `hasMore` says whether older history may exist. */
  applyLatestPage: (ref: MessageListRef, page: ChatMessage[], hasMore: boolean) =>
    set((state) => {
      const place = placeOfList(ref);
      const merged = mergeLatestPage(state[place.field][place.key] ?? [], page);
      // History kept from before is paged from where it was.
      const more = merged.keptOlder ? (state.hasMore[listKeyOf(ref.channelId, ref.threadId)] ?? hasMore) : hasMore;
      return applyPage(state, ref, more, () => merged.list);
    }),
  applyOlderPage: (ref: MessageListRef, page: ChatMessage[], hasMore: boolean) =>
    set((state) => applyPage(state, ref, hasMore, (list) => prependOlderPage(list, page))),
  setLoadingMore: (listKey: string, loading: boolean) => set((state) => ({ loadingMore: { ...state.loadingMore, [listKey]: loading } })),

  setPins: (channelId: string, pins: unknown[]) =>
    set((state) => ({
      pinsByChannel: { ...state.pinsByChannel, [channelId]: pins },
      pinnedByChannel: { ...state.pinnedByChannel, [channelId]: pinnedIds(pins) },
    })),
  setPinned: (channelId: string, messageId: MessageKey, pinned: boolean) =>
    set((state) => {
      const without = (state.pinnedByChannel[channelId] ?? []).filter((id) => id !== String(messageId));
      return { pinnedByChannel: { ...state.pinnedByChannel, [channelId]: pinned ? [...without, String(messageId)] : without } };
    }),

  appendOptimistic: (message: ChatMessage) => {
    const place = placeOf(message);
    set((state) => updateList(state, place.field, place.key, (list) => [...list, message]));
  },

  /** Adds a broadcast message, replacing its optimistic copy; tells the caller what happened. */
  receiveMessage: (message: ChatMessage, own: boolean): ReceiveOutcome => {
    const place = placeOf(message);
    const result = receiveIntoList(get()[place.field][place.key] ?? [], message, own);
    set((state) => updateList(state, place.field, place.key, () => result.list));
    return result.outcome;
  },

  markSending: (nonce: string) => set((state) => updateByNonce(state, nonce, setStatus('sending'))),
  markFailed: (nonce: string) => set((state) => updateByNonce(state, nonce, setStatus('failed'))),
  removeOptimistic: (nonce: string) => set((state) => updateByNonce(state, nonce, (list, index) => list.filter((_, i) => i !== index))),
  findOptimistic: (nonce: string): ChatMessage | null => {
    for (const field of ['messagesByChannel', 'messagesByThread'] as const) {
      for (const list of Object.values(get()[field])) {
        const index = findByNonce(list, nonce);
        if (index >= 0) return list[index];
      }
    }
    return null;
  },

  editMessage: (edit: { messageId: MessageKey; channelId?: MessageKey | null; threadId?: MessageKey | null; content: string; embedsEnabled?: unknown }) =>
    set((state) => {
      const field: ListField = edit.threadId != null ? 'messagesByThread' : 'messagesByChannel';
      const patch: Partial<MessageData> = {};
      for (const [listKey, list] of Object.entries(state[field])) {
        const index = findById(list, edit.messageId);
        if (index < 0) continue;
        const updated = { ...list[index], content: edit.content, edited: 1 };
        if (edit.embedsEnabled !== undefined) updated.embeds_enabled = edit.embedsEnabled;
        patch[field] = { ...(patch[field] ?? state[field]), [listKey]: list.map((m, i) => (i === index ? updated : m)) };
      }
      return patch;
    }),

  removeMessage: (removal: { messageId: MessageKey; threadId?: MessageKey | null }) =>
    set((state) => {
      const field: ListField = removal.threadId != null ? 'messagesByThread' : 'messagesByChannel';
      const patch: Partial<MessageData> = {};
      for (const [listKey, list] of Object.entries(state[field])) {
        if (findById(list, removal.messageId) < 0) continue;
        patch[field] = { ...(patch[field] ?? state[field]), [listKey]: list.filter((m) => String(m.id) !== String(removal.messageId)) };
      }
      return patch;
    }),

  setReactions: (update: { messageId: MessageKey; threadId?: MessageKey | null; reactions: MessageReaction[] }, currentUserId: MessageKey | null) =>
    set((state) => {
      const field: ListField = update.threadId != null ? 'messagesByThread' : 'messagesByChannel';
      const reactions = withReacted(update.reactions, currentUserId);
      const patch: Partial<MessageData> = {};
      for (const [listKey, list] of Object.entries(state[field])) {
        const index = findById(list, update.messageId);
        if (index < 0) continue;
        patch[field] = { ...(patch[field] ?? state[field]), [listKey]: list.map((m, i) => (i === index ? { ...m, reactions } : m)) };
      }
      return patch;
    }),

  /** A scheduled message joins its channel's scheduled list once. */
  addScheduled: (message: ChatMessage) =>
    set((state) => {
      const listKey = String(message.channel_id);
      const list = state.scheduledByChannel[listKey] ?? [];
      if (findById(list, message.id) >= 0) return {};
      return { scheduledByChannel: { ...state.scheduledByChannel, [listKey]: [...list, message] } };
    }),

  /** Moves a published scheduled message into its channel; false when it was not scheduled here. */
  publishScheduled: (message: ChatMessage): boolean => {
    const listKey = String(message.channel_id);
    const scheduled = get().scheduledByChannel[listKey] ?? [];
    if (findById(scheduled, message.id) < 0) return false;
    set((state) => {
      const channelList = state.messagesByChannel[listKey] ?? [];
      return {
        scheduledByChannel: { ...state.scheduledByChannel, [listKey]: scheduled.filter((m) => String(m.id) !== String(message.id)) },
        messagesByChannel: {
          ...state.messagesByChannel,
          [listKey]: findById(channelList, message.id) >= 0 ? channelList : [...channelList, { ...message, scheduled_at: null }],
        },
      };
    });
    return true;
  },
}));

registerSessionReset(() => useMessageStore.setState(initialMessageState()));
