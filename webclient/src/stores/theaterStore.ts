import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export interface TheaterReaction {
  id: string;
  userId: string;
  emoji: string;
  at: number;
}

export interface TheaterData {
  serverUrl: string | null;
  activeChannelId: string | null;
  /** Playback, host and other session fields as the realm sends them. */
  session: Record<string, unknown> | null;
  users: Array<Record<string, unknown>>;
  queue: unknown[];
  hostUserId: string | null;
  roomUsers: Record<string, Array<Record<string, unknown>>>;
  reactions: TheaterReaction[];
}

export const initialTheaterState = (): TheaterData => ({
  serverUrl: null,
  activeChannelId: null,
  session: null,
  users: [],
  queue: [],
  hostUserId: null,
  roomUsers: {},
  reactions: [],
});

/** Reactions float for a moment; the list keeps only the latest ones. */
const MAX_REACTIONS = 50;

export const useTheaterStore = defineStore(initialTheaterState, (set) => ({
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId }),
  mergeSession: (fields: Record<string, unknown>) => set((state) => ({ session: { ...state.session, ...fields } })),
  setUsers: (users: Array<Record<string, unknown>>) => set({ users }),
  userJoined: (user: Record<string, unknown>) =>
    set((state) => ({ users: [...state.users.filter((u) => String(u.id) !== String(user.id)), user] })),
  userLeft: (userId: string) => set((state) => ({ users: state.users.filter((u) => String(u.id) !== userId) })),
  userState: (userId: string, change: Record<string, unknown>) =>
    set((state) => ({ users: state.users.map((u) => (String(u.id) === userId ? { ...u, ...change } : u)) })),
  setQueue: (queue: unknown[]) => set({ queue }),
  setHost: (hostUserId: string | null) => set({ hostUserId }),
  setRoomUsers: (channelId: string, users: Array<Record<string, unknown>>) => set((state) => ({ roomUsers: { ...state.roomUsers, [channelId]: users } })),
  addReaction: (reaction: TheaterReaction) =>
    set((state) => (state.reactions.some((r) => r.id === reaction.id) ? {} : { reactions: [...state.reactions, reaction].slice(-MAX_REACTIONS) })),
  leave: () => set({ activeChannelId: null, session: null, users: [], queue: [], hostUserId: null, reactions: [] }),
}));

registerSessionReset(() => useTheaterStore.setState(initialTheaterState()));
