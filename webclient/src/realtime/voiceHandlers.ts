import { getSettings } from '../stores/settingsStore';
import { useUIStore } from '../stores/uiStore';
import { useVoiceStore, type VoiceUser } from '../stores/voiceStore';
import type { MessageHandlerContext } from './messageHandlers';
import { idKey, isBoolean, isFiniteNumber, isId, isRecord, isString, sameId, type PayloadRecord } from './payload';
import { clearReconnectRecord, readReconnectRecord } from './reconnectRecord';

export const VOICE_JOIN_FAILED_TEXT = 'Failed to join voice.';
export const VOICE_PERMISSION_TEXT = 'You do not have permission to connect to this voice channel.';
const PERMISSION_REFUSAL = 'missing permission: connect_to_voice';
export const VOICE_ELSEWHERE_TEXT = 'You were disconnected from voice because you connected from another client.';

const users = (value: unknown): VoiceUser[] | null =>
  Array.isArray(value) ? value.filter((user): user is VoiceUser => isRecord(user) && isId(user.id)) : null;
const ids = (value: unknown): string[] => (Array.isArray(value) ? value.filter(isId).map(idKey) : []);
const startedAt = (value: unknown): number | null => (isFiniteNumber(value) ? value : null);

/** The realm that holds the voice session (the shown realm before any join). */
function sessionRealm(ctx: MessageHandlerContext): string | null {
  return useVoiceStore.getState().voiceServerUrl ?? ctx.host.activeRealmUrl();
}

/** The channel of a voice payload, when it is the session's own (active or pending) channel. */
function sessionChannel(ctx: MessageHandlerContext, payload: unknown, event: string): { channelId: string; data: PayloadRecord } | null {
  if (!isRecord(payload) || !isId(payload.channelId)) {
    ctx.log(`${event} ignored: malformed`, payload);
    return null;
  }
  const voice = useVoiceStore.getState();
  // Channel ids repeat across realms: only the realm that holds the session speaks for it.
  if (sessionRealm(ctx) !== ctx.serverUrl) return null;
  const channelId = idKey(payload.channelId);
  if (!sameId(channelId, voice.activeChannelId) && !sameId(channelId, voice.pendingChannelId)) return null;
  return { channelId, data: payload };
}

function playVoiceSound(ctx: MessageHandlerContext, type: 'voice-user-joined' | 'voice-user-left'): void {
  const settings = getSettings();
  const enabled = type === 'voice-user-joined' ? settings.soundVoiceUserJoined : settings.soundVoiceUserLeft;
  if (enabled && settings.notificationsEnabled && !settings.streamerModeDisableSounds) ctx.playSound(type, settings.soundVolumes?.[type] ?? 60);
}

export function handleVoiceUsers(ctx: MessageHandlerContext, payload: unknown, joined: boolean): void {
  const event = joined ? 'voice:join:ok' : 'voice:users';
  // A moderator's move names the destination channel, which is not yet the session's: the
  // realm moved this very socket, so any channel of the session's realm counts while in voice.
  const moved = !joined && isRecord(payload) && isId(payload.channelId) && sessionRealm(ctx) === ctx.serverUrl && useVoiceStore.getState().activeChannelId != null;
  const session = moved ? { channelId: idKey((payload as PayloadRecord).channelId as string | number), data: payload as PayloadRecord } : sessionChannel(ctx, payload, event);
  if (!session) return;
  const members = users(session.data.users);
  if (!members) return ctx.log(`${event} ignored: malformed`, payload);
  useVoiceStore.getState().applySession({
    channelId: session.channelId,
    users: members,
    you: isRecord(session.data.you) && isId(session.data.you.id) ? (session.data.you as VoiceUser) : null,
    startedAt: startedAt(session.data.startedAt),
    liveUserIds: ids(session.data.liveUserIds),
  });
  if (joined) playVoiceSound(ctx, 'voice-user-joined');
}

export function handleVoiceJoinFailed(ctx: MessageHandlerContext, payload: unknown): void {
  const session = sessionChannel(ctx, payload, 'voice:join:failed');
  if (!session) return;
  const given = isString(session.data.error) && session.data.error !== '' ? session.data.error : null;
  const refused = given?.toLowerCase() === PERMISSION_REFUSAL;
  useVoiceStore.getState().endSession(refused ? VOICE_PERMISSION_TEXT : (given ?? VOICE_JOIN_FAILED_TEXT));
  if (refused) useUIStore.getState().openModal('VoicePermissionDialog', { channelId: session.channelId });
  const user = ctx.host.currentUser();
  const record = user ? readReconnectRecord(ctx.serverUrl, user.id) : null;
  if (record && record.kind === 'voice' && record.channelId === session.channelId) {
    useUIStore.getState().setRealtimeReconnectPrompt({ kind: 'voice', serverUrl: record.serverUrl, channelId: record.channelId, channelName: record.channelName });
    clearReconnectRecord();
  }
}

export function handleVoiceForceDisconnect(ctx: MessageHandlerContext, payload: unknown): void {
  const session = sessionChannel(ctx, payload, 'voice:force-disconnect');
  if (!session) return;
  const message = isString(session.data.message) && session.data.message !== '' ? session.data.message : VOICE_ELSEWHERE_TEXT;
  useVoiceStore.getState().endSession(null);
  ctx.host.alert(message);
}

export function handleVoiceUserJoined(ctx: MessageHandlerContext, payload: unknown): void {
  const session = sessionChannel(ctx, payload, 'voice:user-joined');
  if (!session) return;
  const user = session.data.user;
  if (!isRecord(user) || !isId(user.id)) return ctx.log('voice:user-joined ignored: malformed', payload);
  useVoiceStore.getState().userJoined(session.channelId, user as VoiceUser);
  playVoiceSound(ctx, 'voice-user-joined');
}

export function handleVoiceUserLeft(ctx: MessageHandlerContext, payload: unknown): void {
  const session = sessionChannel(ctx, payload, 'voice:user-left');
  if (!session) return;
  if (!isId(session.data.userId)) return ctx.log('voice:user-left ignored: malformed', payload);
  useVoiceStore.getState().userLeft(session.channelId, idKey(session.data.userId));
  playVoiceSound(ctx, 'voice-user-left');
}

const STATE_FLAGS = ['muted', 'deafened', 'serverMuted', 'serverDeafened'] as const;

export function handleVoiceUserState(ctx: MessageHandlerContext, payload: unknown): void {
  const session = sessionChannel(ctx, payload, 'voice:user-state');
  if (!session) return;
  const { userId } = session.data;
  if (!isId(userId) || STATE_FLAGS.some((flag) => session.data[flag] != null && !isBoolean(session.data[flag]))) {
    return ctx.log('voice:user-state ignored: malformed', payload);
  }
  const change: Partial<VoiceUser> = {};
  for (const flag of STATE_FLAGS) if (session.data[flag] != null) change[flag] = session.data[flag] as boolean;
  useVoiceStore.getState().userState(session.channelId, idKey(userId), change);
}

export function handleVoiceSync(ctx: MessageHandlerContext, payload: unknown): void {
  const session = sessionChannel(ctx, payload, 'voice:sync');
  if (!session) return;
  const members = users(session.data.users);
  if (!members) return ctx.log('voice:sync ignored: malformed', payload);
  useVoiceStore.getState().syncMembers(session.channelId, members, ids(session.data.liveUserIds));
}

/** Room events describe every voice channel of the realm for the sidebar, not only the session's. */
function roomPayload(ctx: MessageHandlerContext, payload: unknown, event: string): PayloadRecord & { channelId: string | number } | null {
  if (!isRecord(payload) || !isId(payload.channelId)) {
    ctx.log(`${event} ignored: malformed`, payload);
    return null;
  }
  return payload as PayloadRecord & { channelId: string | number };
}

export function handleRoomCount(ctx: MessageHandlerContext, payload: unknown): void {
  const room = roomPayload(ctx, payload, 'voice:room-count');
  if (!room) return;
  if (!isFiniteNumber(room.count) || room.count < 0) return ctx.log('voice:room-count ignored: malformed', payload);
  useVoiceStore.getState().setRoomCount(idKey(room.channelId), room.count, startedAt(room.startedAt));
}

export function handleRoomSync(ctx: MessageHandlerContext, payload: unknown): void {
  const room = roomPayload(ctx, payload, 'voice:room-sync');
  if (!room) return;
  const members = users(room.users);
  if (!members) return ctx.log('voice:room-sync ignored: malformed', payload);
  useVoiceStore.getState().setRoom(idKey(room.channelId), members, startedAt(room.startedAt), ids(room.liveUserIds));
}

export function handleLiveSync(ctx: MessageHandlerContext, payload: unknown): void {
  const room = roomPayload(ctx, payload, 'voice:live-sync');
  if (!room) return;
  if (!Array.isArray(room.userIds)) return ctx.log('voice:live-sync ignored: malformed', payload);
  useVoiceStore.getState().setLiveUserIds(idKey(room.channelId), ids(room.userIds));
}

/** The answer of voice:rooms:get: { rooms: [{ channelId, users, startedAt, liveUserIds }] }. */
export function applyVoiceRooms(ctx: MessageHandlerContext, answer: unknown): void {
  if (!isRecord(answer) || !Array.isArray(answer.rooms)) return ctx.log('voice:rooms:get answer ignored: malformed', answer);
  answer.rooms.forEach((room) => handleRoomSync(ctx, room));
}
