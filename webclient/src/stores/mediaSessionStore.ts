import type { LocalAudioTrack, LocalTrackPublication, Room } from '../media/livekitClient';
import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

/** What a realm (or the central service) says about its media server. */
export interface MediaCapability {
  enabled: boolean;
  configured: boolean;
  contexts: string[];
  liveKitFallbackContexts: string[];
  publicUrl: string | null;
  privacy: { label: string } | null;
  ingress: { whip: boolean; maxHeight: number | null } | null;
}

export type MediaContext = 'voice' | 'theater' | 'dm' | 'group';
export type MicrophoneMode = 'processed' | 'device' | 'none';
export type RoomConnectionState = 'disconnected' | 'connecting' | 'connected' | 'reconnecting';
export type StatusLabel = 'No media server' | 'Connected' | 'Connecting' | 'Reconnecting' | 'Disconnected';

export interface ActiveMediaSession {
  /** context + ":" + channel or call id */
  key: string;
  context: MediaContext;
  serverUrl: string;
  channelId: string | null;
  callId: string | null;
  roomName: string;
  identity: string;
  room: Room;
  localMicrophoneTrack: LocalAudioTrack | MediaStreamTrack | null;
  localMicrophonePublication: LocalTrackPublication | null;
  localMicrophoneMode: MicrophoneMode;
}

export interface RemoteTrackEntry {
  participantId: string;
  trackSid: string;
  kind: 'audio' | 'video';
  source: string;
  name: string;
  /** Screen video or audio, by its source or because a native publisher sent it. */
  screenShare: boolean;
  mediaStreamTrack: MediaStreamTrack;
}

export interface MediaParticipant {
  identity: string;
  name: string;
  metadata: Record<string, unknown> | null;
  connectionQuality: string;
}

export const DEFAULT_PRIVACY_LABEL = 'Transport encrypted, SFU routed';

export interface MediaSessionData {
  capabilityByServer: Record<string, MediaCapability>;
  activeSession: ActiveMediaSession | null;
  connectionState: RoomConnectionState;
  statusLabel: StatusLabel;
  error: string | null;
  /** Keyed by participant identity + ":" + track sid. */
  remoteTracks: Record<string, RemoteTrackEntry>;
  participants: Record<string, MediaParticipant>;
  privacyLabel: string;
  isMicrophoneEnabled: boolean;
  isCameraEnabled: boolean;
  localCameraStream: MediaStream | null;
  isScreenShareEnabled: boolean;
  localScreenShareStream: MediaStream | null;
  /** Sharer id -> the ids of those watching the share. */
  screenShareViewersByUser: Record<string, string[]>;
}

export const initialMediaSessionState = (): MediaSessionData => ({
  capabilityByServer: {},
  activeSession: null,
  connectionState: 'disconnected',
  statusLabel: 'Disconnected',
  error: null,
  remoteTracks: {},
  participants: {},
  privacyLabel: DEFAULT_PRIVACY_LABEL,
  isMicrophoneEnabled: false,
  isCameraEnabled: false,
  localCameraStream: null,
  isScreenShareEnabled: false,
  localScreenShareStream: null,
  screenShareViewersByUser: {},
});

/** Everything tied to one room; the capability cache and privacy label outlive it. */
export const roomCleared = (): Partial<MediaSessionData> => ({
  activeSession: null,
  connectionState: 'disconnected',
  statusLabel: 'Disconnected',
  remoteTracks: {},
  participants: {},
  isMicrophoneEnabled: false,
  isCameraEnabled: false,
  localCameraStream: null,
  isScreenShareEnabled: false,
  localScreenShareStream: null,
  screenShareViewersByUser: {},
});

export const useMediaSessionStore = defineStore(initialMediaSessionState, (set) => ({
  setCapability: (serverUrl: string, capability: MediaCapability) =>
    set((state) => ({ capabilityByServer: { ...state.capabilityByServer, [serverUrl]: capability } })),
  patch: (change: Partial<MediaSessionData>) => set(change),
  setParticipant: (participant: MediaParticipant) =>
    set((state) => ({ participants: { ...state.participants, [participant.identity]: participant } })),
  removeParticipant: (identity: string) =>
    set((state) => {
      const participants = { ...state.participants };
      delete participants[identity];
      const remoteTracks = Object.fromEntries(Object.entries(state.remoteTracks).filter(([, track]) => track.participantId !== identity));
      return { participants, remoteTracks };
    }),
  addRemoteTrack: (track: RemoteTrackEntry) =>
    set((state) => ({ remoteTracks: { ...state.remoteTracks, [`${track.participantId}:${track.trackSid}`]: track } })),
  removeRemoteTrack: (participantId: string, trackSid: string) =>
    set((state) => {
      const remoteTracks = { ...state.remoteTracks };
      delete remoteTracks[`${participantId}:${trackSid}`];
      return { remoteTracks };
    }),
  setViewers: (sharerId: string, viewerIds: string[]) =>
    set((state) => ({ screenShareViewersByUser: { ...state.screenShareViewersByUser, [sharerId]: viewerIds } })),
  clearRoom: () => set(roomCleared()),
}));

registerSessionReset(() => useMediaSessionStore.setState(initialMediaSessionState()));
