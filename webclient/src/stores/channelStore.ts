import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

// Realms send integer ids and snake_case fields; the stores keep one shape (string ids,
// `categoryId`) whichever way a list arrived, REST or socket, so lookups compare like with like.
export interface Channel {
  id: string;
  name: string;
  type: string;
  position: number;
  categoryId?: string | null;
  [extra: string]: unknown;
}

export interface Category {
  id: string;
  name: string;
  position: number;
  [extra: string]: unknown;
}

const idText = (value: unknown) => (value === null || value === undefined ? null : String(value));

export function toChannel(raw: Record<string, unknown>): Channel {
  return {
    ...raw,
    id: String(raw.id),
    name: String(raw.name ?? ''),
    type: String(raw.type ?? 'text'),
    position: Number(raw.position ?? 0),
    categoryId: idText(raw.categoryId ?? raw.category_id),
  };
}

export function toCategory(raw: Record<string, unknown>): Category {
  return { id: String(raw.id), name: String(raw.name ?? ''), position: Number(raw.position ?? 0) };
}

export interface ChannelPrefs {
  muted?: boolean;
  /** Unix seconds. */
  lastReadAt?: number | null;
}

export interface ChannelData {
  channels: Channel[];
  activeChannelId: string | null;
  pendingActiveChannelId: string | null;
  channelPrefs: Record<string, ChannelPrefs>;
  /** Unread message count per channel. */
  unread: Record<string, number>;
  /** Mention count per channel. */
  mentions: Record<string, number>;
  atBottom: Record<string, boolean>;
  categories: Category[];
  listFetchedAt: Record<string, number>;
}

export const initialChannelState = (): ChannelData => ({
  channels: [],
  activeChannelId: null,
  pendingActiveChannelId: null,
  channelPrefs: {},
  unread: {},
  mentions: {},
  atBottom: {},
  categories: [],
  listFetchedAt: {},
});

const byPosition = (a: { position: number }, b: { position: number }) => a.position - b.position;

export const useChannelStore = defineStore(initialChannelState, (set, get) => ({
  setChannels: (channels: Channel[]) => set({ channels: [...channels].sort(byPosition) }),
  setCategories: (categories: Category[]) => set({ categories: [...categories].sort(byPosition) }),
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId }),
  hasChannel: (channelId: string | number): boolean => get().channels.some((channel) => String(channel.id) === String(channelId)),
  setAtBottom: (channelId: string, atBottom: boolean) => set((state) => ({ atBottom: { ...state.atBottom, [channelId]: atBottom } })),
  setChannelPrefs: (channelId: string, prefs: ChannelPrefs) =>
    set((state) => ({ channelPrefs: { ...state.channelPrefs, [channelId]: { ...state.channelPrefs[channelId], ...prefs } } })),
  countUnread: (channelId: string, mentioned: boolean) =>
    set((state) => ({
      unread: { ...state.unread, [channelId]: (state.unread[channelId] ?? 0) + 1 },
      mentions: mentioned ? { ...state.mentions, [channelId]: (state.mentions[channelId] ?? 0) + 1 } : state.mentions,
    })),
  clearCounts: (channelId: string) =>
    set((state) => ({ unread: { ...state.unread, [channelId]: 0 }, mentions: { ...state.mentions, [channelId]: 0 } })),
}));

registerSessionReset(() => useChannelStore.setState(initialChannelState()));
