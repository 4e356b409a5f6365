// The one media room of the page: connecting, publishing the microphone and following what
// the others publish. Each join leaves the previous room first.
import { ConnectionState, Room, RoomEvent, Track, type Participant, type RemoteParticipant, type RemoteTrack } from '../../../media/livekitClient';
import { useMediaSessionStore, type MediaContext, type MicrophoneMode, type RoomConnectionState } from '../../../stores/mediaSessionStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { attachRemoteAudio, detachAllRemoteAudio, detachRemoteAudio, SCREEN_AUDIO_SUFFIX, setRemoteAudioOutput } from '../remoteAudio';
import { statusLabelFor, type MediaToken } from './capability';
import { voiceDebug } from './voiceDebugLog';
import { applyWatchMessage, parseWatchMessage, WATCH_TOPIC } from './watchMessages';

export const MEDIA_FAILED_TEXT = 'LiveKit media failed to connect.';
export const PROCESSED_MIC_TRACK = 'wrenhold:voice:processed-mic';

/** The parts of a media room this module uses; tests hand in a fake. */
export type MediaRoom = Room;
export type RoomFactory = () => MediaRoom;

export const createLiveRoom: RoomFactory = () => new Room({ adaptiveStream: { pixelDensity: 1 }, dynacast: false });

export interface MediaJoinRequest {
  context: MediaContext;
  serverUrl: string;
  channelId: string;
  token: MediaToken;
  /** The processed microphone track, when there is one. */
  microphoneTrack: MediaStreamTrack | null;
  /** The selected input device, used when there is no processed track. */
  inputDeviceId: string | null;
  muted: boolean;
  outputDeviceId: string | null;
}

let current: MediaRoom | null = null;

const parseMetadata = (text: string | undefined): Record<string, unknown> | null => {
  if (!text) return null;
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
};

/** A native screen publisher shows up as a participant of its own. */
export function isScreenIngress(participant: Pick<Participant, 'identity' | 'metadata'>): boolean {
  const metadata = parseMetadata(participant.metadata);
  return metadata?.mediaRole === 'screen-share-ingress' || /^wrenhold-ingress:[^:]+:screen:/.test(participant.identity);
}

function recordParticipant(participant: Participant): void {
  useMediaSessionStore.getState().setParticipant({
    identity: participant.identity,
    name: participant.name ?? '',
    metadata: parseMetadata(participant.metadata),
    connectionQuality: String(participant.connectionQuality),
  });
}

function setRoomState(state: RoomConnectionState, serverUrl: string): void {
  const media = useMediaSessionStore.getState();
  media.patch({ connectionState: state, statusLabel: statusLabelFor(media.capabilityByServer[serverUrl], state) });
}

const ROOM_STATES: Record<string, RoomConnectionState> = {
  [ConnectionState.Connected]: 'connected',
  [ConnectionState.Connecting]: 'connecting',
  [ConnectionState.Reconnecting]: 'reconnecting',
  [ConnectionState.SignalReconnecting]: 'reconnecting',
  [ConnectionState.Disconnected]: 'disconnected',
};

function onTrackSubscribed(track: RemoteTrack, participant: RemoteParticipant): void {
  const ingress = isScreenIngress(participant);
  const screenShare = ingress || track.source === Track.Source.ScreenShare || track.source === Track.Source.ScreenShareAudio;
  const kind = track.kind === Track.Kind.Video ? 'video' : 'audio';
  useMediaSessionStore.getState().addRemoteTrack({
    participantId: participant.identity,
    trackSid: track.sid ?? '',
    kind,
    source: ingress ? (kind === 'video' ? Track.Source.ScreenShare : Track.Source.ScreenShareAudio) : track.source,
    name: participant.getTrackPublication(track.source)?.trackName ?? '',
    screenShare,
    mediaStreamTrack: track.mediaStreamTrack,
  });
  if (kind === 'audio') {
    const playerId = screenShare ? participant.identity + SCREEN_AUDIO_SUFFIX : participant.identity;
    attachRemoteAudio(playerId, new MediaStream([track.mediaStreamTrack]));
  }
}

function onTrackUnsubscribed(track: RemoteTrack, participant: RemoteParticipant): void {
  useMediaSessionStore.getState().removeRemoteTrack(participant.identity, track.sid ?? '');
  if (track.kind === Track.Kind.Audio) {
    const screenShare = isScreenIngress(participant) || track.source === Track.Source.ScreenShareAudio;
    detachRemoteAudio(screenShare ? participant.identity + SCREEN_AUDIO_SUFFIX : participant.identity);
  }
}

function wire(room: MediaRoom, request: MediaJoinRequest): void {
  const { serverUrl } = request;
  const mine = () => current === room;
  room
    .on(RoomEvent.ConnectionStateChanged, (state: ConnectionState) => mine() && setRoomState(ROOM_STATES[state] ?? 'disconnected', serverUrl))
    .on(RoomEvent.SignalReconnecting, () => mine() && setRoomState('reconnecting', serverUrl))
    .on(RoomEvent.ParticipantConnected, (participant: RemoteParticipant) => mine() && recordParticipant(participant))
    .on(RoomEvent.ParticipantMetadataChanged, (_metadata: string | undefined, participant: Participant) => mine() && recordParticipant(participant))
    .on(RoomEvent.ParticipantDisconnected, (participant: RemoteParticipant) => {
      if (!mine()) return;
      useMediaSessionStore.getState().removeParticipant(participant.identity);
      detachRemoteAudio(participant.identity);
      detachRemoteAudio(participant.identity + SCREEN_AUDIO_SUFFIX);
    })
    .on(RoomEvent.TrackSubscribed, (track: RemoteTrack, _publication: unknown, participant: RemoteParticipant) => mine() && onTrackSubscribed(track, participant))
    .on(RoomEvent.TrackUnsubscribed, (track: RemoteTrack, _publication: unknown, participant: RemoteParticipant) => mine() && onTrackUnsubscribed(track, participant))
    .on(RoomEvent.ActiveSpeakersChanged, (speakers: Participant[]) => {
      if (!mine() || request.context !== 'voice') return;
      useVoiceStore.getState().setSpeaking(Object.fromEntries(speakers.map((speaker) => [speaker.identity, true])));
    })
    .on(RoomEvent.DataReceived, (payload: Uint8Array, participant?: RemoteParticipant, _kind?: unknown, topic?: string) => {
      if (!mine() || topic !== WATCH_TOPIC) return;
      const message = parseWatchMessage(payload);
      if (!message) return;
      const media = useMediaSessionStore.getState();
      const next = applyWatchMessage(media.screenShareViewersByUser, message, participant?.identity, room.localParticipant.identity || null);
      if (next) media.patch({ screenShareViewersByUser: next });
      else voiceDebug('watch message refused', { sender: participant?.identity ?? null, type: message.type, target: message.targetUserId });
    })
    .on(RoomEvent.Disconnected, () => {
      if (!mine()) return;
      voiceDebug('media room disconnected', { roomName: request.token.roomName });
      setRoomState('disconnected', serverUrl);
    });
}

/** Joins the room of a token; false when the connection fails (the room is then left). */
export async function joinMediaRoom(request: MediaJoinRequest, createRoom: RoomFactory = createLiveRoom): Promise<boolean> {
  await leaveMediaRoom();
  const room = createRoom();
  current = room;
  const media = useMediaSessionStore.getState();
  wire(room, request);
  setRoomState('connecting', request.serverUrl);
  media.patch({ error: null, privacyLabel: request.token.privacyLabel ?? media.privacyLabel });
  try {
    await room.connect(request.token.url, request.token.token, { autoSubscribe: true });
  } catch (error) {
    voiceDebug('media connect failed', { error: String(error) });
    if (current === room) {
      current = null;
      await room.disconnect().catch(() => undefined);
      useMediaSessionStore.getState().patch({ error: MEDIA_FAILED_TEXT, connectionState: 'disconnected', statusLabel: statusLabelFor(media.capabilityByServer[request.serverUrl], 'disconnected') });
    }
    return false;
  }
  if (current !== room) return false;
  room.remoteParticipants.forEach((participant) => {
    recordParticipant(participant);
  });
  let mode: MicrophoneMode = 'none';
  let publication = null;
  try {
    if (request.microphoneTrack) {
      publication = await room.localParticipant.publishTrack(request.microphoneTrack, { name: PROCESSED_MIC_TRACK, source: Track.Source.Microphone, stream: 'voice' });
      if (request.muted) await publication.mute();
      mode = 'processed';
    } else if (!request.muted) {
      publication = (await room.localParticipant.setMicrophoneEnabled(true, request.inputDeviceId ? { deviceId: request.inputDeviceId } : undefined)) ?? null;
      mode = 'device';
    }
  } catch (error) {
    voiceDebug('microphone publish failed', { error: String(error) });
  }
  if (request.outputDeviceId) await setOutputDevice(request.outputDeviceId);
  useMediaSessionStore.getState().patch({
    activeSession: {
      key: `${request.context}:${request.channelId}`,
      context: request.context,
      serverUrl: request.serverUrl,
      channelId: request.channelId,
      callId: null,
      roomName: request.token.roomName ?? room.name,
      identity: request.token.identity ?? room.localParticipant.identity,
      room,
      localMicrophoneTrack: request.microphoneTrack,
      localMicrophonePublication: publication,
      localMicrophoneMode: mode,
    },
    isMicrophoneEnabled: mode !== 'none' && !request.muted,
  });
  voiceDebug('media room joined', { roomName: request.token.roomName, microphone: mode });
  return true;
}

export async function leaveMediaRoom(): Promise<void> {
  const room = current;
  current = null;
  detachAllRemoteAudio();
  useMediaSessionStore.getState().clearRoom();
  useVoiceStore.getState().setSpeaking({});
  if (room) await room.disconnect().catch(() => undefined);
}

export function currentMediaRoom(): MediaRoom | null {
  return current;
}

/** Mutes or unmutes what the room hears of this user, without dropping the publication. */
export async function setMicrophoneMuted(muted: boolean): Promise<void> {
  const session = useMediaSessionStore.getState().activeSession;
  const publication = session?.localMicrophonePublication;
  if (!session || !publication) return;
  try {
    if (muted) await publication.mute();
    else await publication.unmute();
  } catch (error) {
    voiceDebug('microphone mute change failed', { error: String(error) });
  }
  useMediaSessionStore.getState().patch({ isMicrophoneEnabled: !muted });
}

export async function setOutputDevice(deviceId: string | null): Promise<void> {
  setRemoteAudioOutput(deviceId);
  const room = current;
  if (!room || !deviceId) return;
  const switched = await room.switchActiveDevice('audiooutput', deviceId).catch(() => false);
  if (!switched) await room.switchActiveDevice('audiooutput', 'default').catch(() => false);
}
