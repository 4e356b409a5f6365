import { getSettings } from './settingsStore';
import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

/** A member of a voice room as the realm sends it; `id` is compared as a string. */
export type VoiceUser = Record<string, unknown> & {
  id: string | number;
  username?: string;
  display_name?: string;
  avatar?: string | null;
  muted?: boolean;
  deafened?: boolean;
  serverMuted?: boolean;
  serverDeafened?: boolean;
};

/** What the last screen share was started with, so a restart can repeat it. */
export type ShareOptions =
  | { kind: 'desktop'; sourceId: string }
  | { kind: 'device'; deviceId: string; deviceLabel: string; devicePath: string; audioDeviceId: string; audioDeviceLabel: string };

export interface VoiceData {
  activeChannelId: string | null;
  pendingChannelId: string | null;
  /** This user's id on the realm that holds the session (from the join's `you`). */
  selfVoiceUserId: string | null;
  /** The realm that holds the session. */
  voiceServerUrl: string | null;
  voiceChannelName: string | null;
  voiceServerName: string | null;
  /** Members of the session's channel by id. */
  users: Record<string, VoiceUser>;
  /** Member count of every voice channel of the shown realm. */
  voiceCounts: Record<string, number>;
  /** When each voice room of the shown realm started (ms), null when unknown. */
  voiceRoomStartedAt: Record<string, number | null>;
  liveUserIdsByChannel: Record<string, string[]>;
  /** Members of every voice room of the shown realm, for the channel list. */
  roomUsersByChannel: Record<string, VoiceUser[]>;
  speakingByUser: Record<string, boolean>;
  localStream: MediaStream | null;
  selfMuted: boolean;
  selfDeafened: boolean;
  mutedBeforeDeafen: boolean;
  pushToTalkPressed: boolean;
  connecting: boolean;
  error: string | null;
  notice: string | null;
  screenStream: MediaStream | null;
  isSharing: boolean;
  lastShareOpts: ShareOptions | null;
  /** Listener's own volume per member (percent), only where it differs from the default. */
  peerVolumeByUser: Record<string, number>;
}

export const initialVoiceState = (): VoiceData => {
  const settings = getSettings();
  return {
    activeChannelId: null,
    pendingChannelId: null,
    selfVoiceUserId: null,
    voiceServerUrl: null,
    voiceChannelName: null,
    voiceServerName: null,
    users: {},
    voiceCounts: {},
    voiceRoomStartedAt: {},
    liveUserIdsByChannel: {},
    roomUsersByChannel: {},
    speakingByUser: {},
    localStream: null,
    selfMuted: settings.voiceMuted,
    selfDeafened: settings.voiceDeafened,
    mutedBeforeDeafen: settings.voiceMuted,
    pushToTalkPressed: false,
    connecting: false,
    error: null,
    notice: null,
    screenStream: null,
    isSharing: false,
    lastShareOpts: null,
    peerVolumeByUser: {},
  };
};

/** What a session leaves behind; the room lists of the realm, the self switches and volumes stay. */
const sessionCleared = (): Partial<VoiceData> => ({
  activeChannelId: null,
  pendingChannelId: null,
  selfVoiceUserId: null,
  voiceChannelName: null,
  voiceServerName: null,
  users: {},
  speakingByUser: {},
  localStream: null,
  pushToTalkPressed: false,
  connecting: false,
  screenStream: null,
  isSharing: false,
});

export const byId = (list: VoiceUser[]): Record<string, VoiceUser> => Object.fromEntries(list.map((user) => [String(user.id), user]));

export interface VoiceSessionUpdate {
  channelId: string;
  users: VoiceUser[];
  you: VoiceUser | null;
  startedAt: number | null;
  liveUserIds: string[];
}

export const useVoiceStore = defineStore(initialVoiceState, (set) => ({
  setActiveChannelId: (activeChannelId: string | null) => set({ activeChannelId, pendingChannelId: null }),
  /** A join was started: the session belongs to this realm from now on. */
  beginJoin: (join: { channelId: string; serverUrl: string; channelName: string | null; serverName: string | null }) =>
    set({
      pendingChannelId: join.channelId,
      voiceServerUrl: join.serverUrl,
      voiceChannelName: join.channelName,
      voiceServerName: join.serverName,
      connecting: true,
      error: null,
      notice: null,
    }),
  setPendingChannelId: (pendingChannelId: string | null, serverUrl?: string | null) =>
    set(serverUrl === undefined ? { pendingChannelId } : { pendingChannelId, voiceServerUrl: serverUrl }),
  /** The realm confirmed the session (or resent its members, or moved us). */
  applySession: (session: VoiceSessionUpdate) =>
    set((state) => ({
      activeChannelId: session.channelId,
      pendingChannelId: null,
      connecting: false,
      selfVoiceUserId: session.you ? String(session.you.id) : state.selfVoiceUserId,
      users: byId(session.users),
      voiceCounts: { ...state.voiceCounts, [session.channelId]: session.users.length },
      voiceRoomStartedAt: { ...state.voiceRoomStartedAt, [session.channelId]: session.startedAt },
      liveUserIdsByChannel: { ...state.liveUserIdsByChannel, [session.channelId]: session.liveUserIds },
      roomUsersByChannel: { ...state.roomUsersByChannel, [session.channelId]: session.users },
      error: null,
    })),
  syncMembers: (channelId: string, users: VoiceUser[], liveUserIds: string[]) =>
    set((state) => ({
      users: byId(users),
      liveUserIdsByChannel: { ...state.liveUserIdsByChannel, [channelId]: liveUserIds },
      roomUsersByChannel: { ...state.roomUsersByChannel, [channelId]: users },
    })),
  endSession: (error: string | null) => set({ ...sessionCleared(), error }),
  setError: (error: string | null) => set({ error }),
  setNotice: (notice: string | null) => set({ notice }),
  userJoined: (channelId: string, user: VoiceUser) =>
    set((state) => {
      const users = { ...state.users, [String(user.id)]: user };
      const list = Object.values(users);
      return { users, roomUsersByChannel: { ...state.roomUsersByChannel, [channelId]: list } };
    }),
  userLeft: (channelId: string, userId: string) =>
    set((state) => {
      const users = { ...state.users };
      delete users[userId];
      const speakingByUser = { ...state.speakingByUser };
      delete speakingByUser[userId];
      return {
        users,
        speakingByUser,
        roomUsersByChannel: { ...state.roomUsersByChannel, [channelId]: Object.values(users) },
        liveUserIdsByChannel: { ...state.liveUserIdsByChannel, [channelId]: (state.liveUserIdsByChannel[channelId] ?? []).filter((id) => id !== userId) },
      };
    }),
  userState: (channelId: string, userId: string, change: Partial<VoiceUser>) =>
    set((state) => {
      const current = state.users[userId];
      if (!current) return {};
      const users = { ...state.users, [userId]: { ...current, ...change } };
      return { users, roomUsersByChannel: { ...state.roomUsersByChannel, [channelId]: Object.values(users) } };
    }),
  setRoomCount: (channelId: string, count: number, startedAt: number | null) =>
    set((state) => ({ voiceCounts: { ...state.voiceCounts, [channelId]: count }, voiceRoomStartedAt: { ...state.voiceRoomStartedAt, [channelId]: startedAt } })),
  setRoom: (channelId: string, users: VoiceUser[], startedAt: number | null, liveUserIds: string[]) =>
    set((state) => ({
      roomUsersByChannel: { ...state.roomUsersByChannel, [channelId]: users },
      voiceCounts: { ...state.voiceCounts, [channelId]: users.length },
      voiceRoomStartedAt: { ...state.voiceRoomStartedAt, [channelId]: startedAt },
      liveUserIdsByChannel: { ...state.liveUserIdsByChannel, [channelId]: liveUserIds },
    })),
  setLiveUserIds: (channelId: string, userIds: string[]) =>
    set((state) => ({ liveUserIdsByChannel: { ...state.liveUserIdsByChannel, [channelId]: userIds } })),
  setSpeaking: (speakingByUser: Record<string, boolean>) => set({ speakingByUser }),
  setLocalStream: (localStream: MediaStream | null) => set({ localStream }),
  setSelfState: (change: Partial<Pick<VoiceData, 'selfMuted' | 'selfDeafened' | 'mutedBeforeDeafen' | 'pushToTalkPressed'>>) => set(change),
}));

export const isInVoice = (state: VoiceData): boolean => state.activeChannelId != null || state.pendingChannelId != null;

/** The session's own member record, when the realm has sent it. */
export const selfVoiceUser = (state: VoiceData): VoiceUser | null => (state.selfVoiceUserId ? (state.users[state.selfVoiceUserId] ?? null) : null);

registerSessionReset(() => useVoiceStore.setState(initialVoiceState()));
