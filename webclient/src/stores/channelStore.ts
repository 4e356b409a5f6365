import { defineStore } from './defineStore';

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
}

export interface ChannelPrefs {
  muted?: boolean;
  lastReadAt?: string | null;
}

export interface ChannelData {
  channels: Channel[];
  activeChannelId: string | null;
  pendingActiveChannelId: string | null;
  channelPrefs: Record<string, ChannelPrefs>;
  unread: Record<string, boolean>;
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

export const useChannelStore = defineStore(initialChannelState, (set) => ({
  setChannels: (channels: Channel[]) => set({ channels: [...channels].sort(byPosition) }),
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId }),
}));
