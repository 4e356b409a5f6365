import { toCategory, toChannel, useChannelStore } from '../stores/channelStore';
import { useMemberStore } from '../stores/memberStore';
import { getSettings } from '../stores/settingsStore';
import { useThreadStore, type Thread } from '../stores/threadStore';
import { useUIStore } from '../stores/uiStore';
import type { MessageHandlerContext } from './messageHandlers';
import { idKey, isBoolean, isFiniteNumber, isId, isRecord, isString, sameId, type PayloadRecord } from './payload';
import { clearReconnectRecord } from './reconnectRecord';

/** A typing indicator lasts this long after the update that set it. */
export const TYPING_INDICATOR_MS = 3_000;

export const KICKED_TEXT = 'You were kicked from this server.';

const typingTimers = new Map<string, ReturnType<typeof setTimeout>>();

export function clearTypingTimers(): void {
  typingTimers.forEach((timer) => clearTimeout(timer));
  typingTimers.clear();
}

export function handlePresence(ctx: MessageHandlerContext, payload: unknown): void {
  if (!Array.isArray(payload)) return ctx.log('presence:update ignored: malformed', payload);
  useMemberStore.getState().setOnlineUsers(payload.filter((user): user is PayloadRecord => isRecord(user) && isId(user.id)));
}

export function handleTyping(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isString(payload.username) || !isBoolean(payload.typing)) return ctx.log('typing:update ignored: malformed', payload);
  const channels = useChannelStore.getState();
  const activeId = channels.activeChannelId;
  if (activeId == null) return;
  // The indicator belongs to the channel on screen; an update naming another channel is stale.
  if (payload.channelId != null && !sameId(payload.channelId, activeId)) return;
  const me = ctx.host.currentUser();
  if (me && (payload.username === me.username || sameId(payload.userId, ctx.host.realmUserId(ctx.serverUrl)))) return;
  const username = payload.username;
  const timerKey = `${activeId}\u0000${username}`;
  const existing = typingTimers.get(timerKey);
  if (existing) clearTimeout(existing);
  typingTimers.delete(timerKey);
  useMemberStore.getState().setTyping(activeId, username, payload.typing);
  if (!payload.typing) return;
  typingTimers.set(
    timerKey,
    setTimeout(() => {
      typingTimers.delete(timerKey);
      useMemberStore.getState().setTyping(activeId, username, false);
    }, TYPING_INDICATOR_MS),
  );
  const settings = getSettings();
  const channel = channels.channels.find((c) => sameId(c.id, activeId));
  if (!existing && settings.soundTyping && !settings.streamerModeDisableSounds && channel?.type !== 'theater') {
    ctx.playSound('typing', settings.soundVolumes?.typing ?? 60);
  }
}

const isPositioned = (item: unknown): item is PayloadRecord & { id: string | number; position: number } =>
  isRecord(item) && isId(item.id) && isFiniteNumber(item.position);

export function handleChannelList(ctx: MessageHandlerContext, payload: unknown): void {
  if (!Array.isArray(payload)) return ctx.log('channel:list ignored: malformed', payload);
  const channels = payload.filter((item) => isPositioned(item) && isString(item.name) && isString(item.type));
  useChannelStore.getState().setChannels(channels.map(toChannel));
}

export function handleCategoryList(ctx: MessageHandlerContext, payload: unknown): void {
  if (!Array.isArray(payload)) return ctx.log('category:list ignored: malformed', payload);
  const categories = payload.filter((item) => isPositioned(item) && isString(item.name));
  useChannelStore.getState().setCategories(categories.map(toCategory));
}

export function handleServerInfo(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload)) return ctx.log('server:info ignored: malformed', payload);
  ctx.host.onServerInfo(ctx.serverUrl, payload);
}

/** The realm removed this user: forget the rejoin, drop the realm when it asks, tell the user. */
export function handleKicked(ctx: MessageHandlerContext, payload: unknown): void {
  const info = isRecord(payload) ? payload : {};
  clearReconnectRecord();
  useUIStore.getState().setRealtimeReconnectPrompt(null);
  ctx.host.setRealmStatus(ctx.serverUrl, 'disconnected');
  if (ctx.host.activeRealmUrl() === ctx.serverUrl) useUIStore.getState().setConnectionStatus('disconnected');
  if (info.removeServer === true && ctx.host.currentUser()?.centralAccount) ctx.host.removeRealm(ctx.serverUrl);
  ctx.host.alert(isString(info.message) && info.message.trim() !== '' ? info.message : KICKED_TEXT);
}

export function handleForumCreated(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.id) || !isId(payload.channel_id)) return ctx.log('forum:created ignored: malformed', payload);
  useThreadStore.getState().addForumPost(idKey(payload.channel_id), payload as Thread);
}

export function handleForumDeleted(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.id) || !isId(payload.channel_id)) return ctx.log('forum:deleted ignored: malformed', payload);
  useThreadStore.getState().removeForumPost(idKey(payload.channel_id), payload.id);
}
