import { getSettings } from '../stores/settingsStore';
import { useTheaterStore } from '../stores/theaterStore';
import type { MessageHandlerContext } from './messageHandlers';
import { idKey, isFiniteNumber, isId, isRecord, isString, sameId, type PayloadRecord } from './payload';

// Theater payloads beyond the channel id follow the realm's own protocol; they are kept as received.

function ownTheater(ctx: MessageHandlerContext, payload: unknown, event: string): PayloadRecord | null {
  if (!isRecord(payload) || !isId(payload.channelId)) {
    ctx.log(`${event} ignored: malformed`, payload);
    return null;
  }
  const theater = useTheaterStore.getState();
  if ((theater.serverUrl ?? ctx.host.activeRealmUrl()) !== ctx.serverUrl) return null;
  return sameId(payload.channelId, theater.activeChannelId) ? payload : null;
}

/** The payload without the named keys. */
function without(data: PayloadRecord, ...keys: string[]): PayloadRecord {
  return Object.fromEntries(Object.entries(data).filter(([key]) => !keys.includes(key)));
}

const userList = (value: unknown): PayloadRecord[] | null => (Array.isArray(value) ? value.filter((u): u is PayloadRecord => isRecord(u) && isId(u.id)) : null);

function playSound(ctx: MessageHandlerContext, joined: boolean): void {
  const settings = getSettings();
  const type = joined ? 'voice-user-joined' : 'voice-user-left';
  const enabled = joined ? settings.soundVoiceUserJoined : settings.soundVoiceUserLeft;
  if (enabled && settings.notificationsEnabled && !settings.streamerModeDisableSounds) ctx.playSound(type, settings.soundVolumes?.[type] ?? 60);
}

export function handleTheaterUsers(ctx: MessageHandlerContext, payload: unknown, event: string): void {
  const data = ownTheater(ctx, payload, event);
  if (!data) return;
  const users = userList(data.users);
  if (!users) return ctx.log(`${event} ignored: malformed`, payload);
  const theater = useTheaterStore.getState();
  theater.setUsers(users);
  const rest = without(data, 'channelId', 'users');
  if (Object.keys(rest).length > 0) theater.mergeSession(rest);
}

export function handleTheaterUserJoined(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:user-joined');
  if (!data) return;
  if (!isRecord(data.user) || !isId(data.user.id)) return ctx.log('theater:user-joined ignored: malformed', payload);
  useTheaterStore.getState().userJoined(data.user);
  playSound(ctx, true);
}

export function handleTheaterUserLeft(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:user-left');
  if (!data) return;
  if (!isId(data.userId)) return ctx.log('theater:user-left ignored: malformed', payload);
  useTheaterStore.getState().userLeft(idKey(data.userId));
  playSound(ctx, false);
}

export function handleTheaterUserState(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:user-state');
  if (!data) return;
  if (!isId(data.userId)) return ctx.log('theater:user-state ignored: malformed', payload);
  useTheaterStore.getState().userState(idKey(data.userId), without(data, 'channelId', 'userId'));
}

export function handleTheaterRoomUsers(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.channelId)) return ctx.log('theater:room-users ignored: malformed', payload);
  const users = userList(payload.users);
  if (!users) return ctx.log('theater:room-users ignored: malformed', payload);
  useTheaterStore.getState().setRoomUsers(idKey(payload.channelId), users);
}

export function handleTheaterSync(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:sync');
  if (!data) return;
  useTheaterStore.getState().mergeSession(without(data, 'channelId'));
}

export function handleTheaterQueue(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:queue-updated');
  if (!data) return;
  if (!Array.isArray(data.queue)) return ctx.log('theater:queue-updated ignored: malformed', payload);
  useTheaterStore.getState().setQueue(data.queue);
}

export function handleTheaterHost(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:host-changed');
  if (!data) return;
  const host = data.hostUserId ?? data.userId;
  if (host != null && !isId(host)) return ctx.log('theater:host-changed ignored: malformed', payload);
  useTheaterStore.getState().setHost(host == null ? null : idKey(host));
}

export function handleTheaterReaction(ctx: MessageHandlerContext, payload: unknown): void {
  const data = ownTheater(ctx, payload, 'theater:reaction');
  if (!data) return;
  if (!isId(data.userId) || !isString(data.emoji) || !isFiniteNumber(data.at)) return ctx.log('theater:reaction ignored: malformed', payload);
  useTheaterStore.getState().addReaction({ id: `${data.userId}-${data.at}`, userId: idKey(data.userId), emoji: data.emoji, at: data.at });
}

export function handleTheaterKicked(ctx: MessageHandlerContext, payload: unknown): void {
  const theater = useTheaterStore.getState();
  if ((theater.serverUrl ?? ctx.host.activeRealmUrl()) !== ctx.serverUrl) return;
  if (isRecord(payload) && payload.channelId != null && !sameId(payload.channelId, theater.activeChannelId)) return;
  theater.leave();
}

/** The answer of theater:rooms:get: { rooms: [{ channelId, users }] }. */
export function applyTheaterRooms(ctx: MessageHandlerContext, answer: unknown): void {
  if (!isRecord(answer) || !Array.isArray(answer.rooms)) return ctx.log('theater:rooms:get answer ignored: malformed', answer);
  answer.rooms.forEach((room) => handleTheaterRoomUsers(ctx, room));
}
