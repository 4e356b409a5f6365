import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export type VoiceUser = Record<string, unknown> & { id: string | number };

export interface VoiceData {
  /** The realm the session belongs to. */
  serverUrl: string | null;
  activeChannelId: string | null;
  pendingChannelId: string | null;
  participants: VoiceUser[];
  you: Record<string, unknown> | null;
  startedAt: number | null;
  liveUserIds: string[];
  screenSharing: boolean;
  error: string | null;
  /** Sidebar view of every voice room of the shown realm. */
  roomUsers: Record<string, VoiceUser[]>;
  roomCounts: Record<string, number>;
  roomStartedAt: Record<string, number | null>;
  roomLiveUserIds: Record<string, string[]>;
  /** Listener's own volume per member (percent), only where it differs from the default. */
  peerVolumeByUser: Record<string, number>;
}

export const initialVoiceState = (): VoiceData => ({
  serverUrl: null,
  activeChannelId: null,
  pendingChannelId: null,
  participants: [],
  you: null,
  startedAt: null,
  liveUserIds: [],
  screenSharing: false,
  error: null,
  roomUsers: {},
  roomCounts: {},
  roomStartedAt: {},
  roomLiveUserIds: {},
  peerVolumeByUser: {},
});

const sessionCleared = (): Partial<VoiceData> => ({
  activeChannelId: null,
  pendingChannelId: null,
  participants: [],
  you: null,
  startedAt: null,
  liveUserIds: [],
  screenSharing: false,
});

const withoutUser = (users: VoiceUser[], userId: string) => users.filter((user) => String(user.id) !== userId);

export const useVoiceStore = defineStore(initialVoiceState, (set) => ({
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId, pendingChannelId: null }),
  setPendingChannelId: (pendingChannelId: string | null, serverUrl?: string | null) =>
    set(serverUrl === undefined ? { pendingChannelId } : { pendingChannelId, serverUrl }),
  setScreenSharing: (screenSharing: boolean) => set({ screenSharing }),
  /** The realm confirmed the session (or resent its members). */
  applySession: (session: { channelId: string; users: VoiceUser[]; you: Record<string, unknown> | null; startedAt: number | null; liveUserIds: string[] }) =>
    set({
      activeChannelId: session.channelId,
      pendingChannelId: null,
      participants: session.users,
      you: session.you,
      startedAt: session.startedAt,
      liveUserIds: session.liveUserIds,
      error: null,
    }),
  syncMembers: (users: VoiceUser[], liveUserIds: string[]) => set({ participants: users, liveUserIds }),
  endSession: (error: string | null) => set({ ...sessionCleared(), error }),
  userJoined: (user: VoiceUser) => set((state) => ({ participants: [...withoutUser(state.participants, String(user.id)), user] })),
  userLeft: (userId: string) =>
    set((state) => ({ participants: withoutUser(state.participants, userId), liveUserIds: state.liveUserIds.filter((id) => id !== userId) })),
  userState: (userId: string, change: Record<string, unknown>) =>
    set((state) => ({ participants: state.participants.map((user) => (String(user.id) === userId ? { ...user, ...change } : user)) })),
  setLiveUserIds: (liveUserIds: string[]) => set({ liveUserIds }),
  setRoomCount: (channelId: string, count: number, startedAt: number | null) =>
    set((state) => ({ roomCounts: { ...state.roomCounts, [channelId]: count }, roomStartedAt: { ...state.roomStartedAt, [channelId]: startedAt } })),
  setRoom: (channelId: string, users: VoiceUser[], startedAt: number | null, liveUserIds: string[]) =>
    set((state) => ({
      roomUsers: { ...state.roomUsers, [channelId]: users },
      roomCounts: { ...state.roomCounts, [channelId]: users.length },
      roomStartedAt: { ...state.roomStartedAt, [channelId]: startedAt },
      roomLiveUserIds: { ...state.roomLiveUserIds, [channelId]: liveUserIds },
    })),
  setRoomLiveUserIds: (channelId: string, userIds: string[]) =>
    set((state) => ({ roomLiveUserIds: { ...state.roomLiveUserIds, [channelId]: userIds } })),
}));

export const isInVoice = (state: VoiceData): boolean => state.activeChannelId != null || state.pendingChannelId != null;

registerSessionReset(() => useVoiceStore.setState(initialVoiceState()));
