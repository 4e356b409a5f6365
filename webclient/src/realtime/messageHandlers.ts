import { playNotificationSound } from '../features/sounds';
import { useChannelStore } from '../stores/channelStore';
import { useMessageStore, type ChatMessage } from '../stores/messageStore';
import { getSettings } from '../stores/settingsStore';
import type { RealtimeHost } from './host';
import { BurstGuard, findMentions, messageSound, type MentionCheck } from './incomingRules';
import { settleSend } from './messageSender';
import { parseMessage, parseReactions } from './parseMessage';
import { idKey, isId, isRecord, isString, optionalId, sameId, type DebugLog } from './payload';

export interface MessageHandlerContext {
  serverUrl: string;
  host: RealtimeHost;
  log: DebugLog;
  burst: BurstGuard;
  /** Whether the window is visible and focused. */
  windowAttended: () => boolean;
  playSound: (type: string, volumePercent: number) => void;
  nowSeconds: () => number;
}

export const defaultPlaySound = (type: string, volumePercent: number): void => {
  void playNotificationSound(type, volumePercent);
};

export const defaultWindowAttended = (): boolean => document.visibilityState === 'visible' && document.hasFocus();

const soundVolume = (type: string): number => getSettings().soundVolumes?.[type] ?? 60;

function myIds(ctx: MessageHandlerContext): { username: string; userIds: string[] } | null {
  const user = ctx.host.currentUser();
  if (!user) return null;
  const realmId = ctx.host.realmUserId(ctx.serverUrl);
  return { username: user.username, userIds: realmId ? [realmId] : [user.id] };
}

function isOwn(ctx: MessageHandlerContext, message: ChatMessage): boolean {
  const me = myIds(ctx);
  return me != null && message.user_id != null && me.userIds.some((id) => sameId(id, message.user_id));
}

function mentionsOf(ctx: MessageHandlerContext, message: ChatMessage): MentionCheck {
  const me = myIds(ctx);
  if (!me) return { user: false, alias: false };
  return findMentions(message.content, me, ctx.host.mentionSettings(ctx.serverUrl));
}

function play(ctx: MessageHandlerContext, sound: string | null): void {
  if (sound) ctx.playSound(sound, soundVolume(sound));
}

/** message:new on the realm that is shown. */
export function handleNewMessage(ctx: MessageHandlerContext, payload: unknown): void {
  const message = parseMessage(payload);
  if (!message) return ctx.log('message:new ignored: malformed', payload);
  const channels = useChannelStore.getState();
  if (!channels.hasChannel(message.channel_id)) return ctx.log('message:new ignored: unknown channel', message.channel_id);
  const messages = useMessageStore.getState();
  if (messages.publishScheduled(message)) return;

  const own = isOwn(ctx, message);
  const outcome = messages.receiveMessage(message, own);
  if (outcome.kind !== 'added' && outcome.nonce) settleSend(outcome.nonce);
  if (outcome.kind === 'duplicate' || own || message.message_type === 'system' || message.thread_id != null) return;

  const channelId = idKey(message.channel_id);
  const burst = ctx.burst.isBurst(channelId, message.user_id == null ? '' : idKey(message.user_id), message.created_at);
  const mention = mentionsOf(ctx, message);
  const channelActive = channels.activeChannelId != null && sameId(channels.activeChannelId, channelId);
  if (channelActive && channels.atBottom[channelId] !== false) {
    ctx.host.markChannelRead(ctx.serverUrl, channelId, ctx.nowSeconds());
    channels.setChannelPrefs(channelId, { lastReadAt: ctx.nowSeconds() });
    channels.clearCounts(channelId);
  } else if (!burst) {
    const central = ctx.host.currentUser()?.centralAccount ?? false;
    // Central accounts get their mention counts from the central service's summary.
    channels.countUnread(channelId, !central && (mention.user || mention.alias));
  }
  const channel = channels.channels.find((c) => sameId(c.id, channelId));
  play(ctx, messageSound(getSettings(), { burst, theaterChannel: channel?.type === 'theater', mention, channelActive, windowAttended: ctx.windowAttended() }));
}

/** message:new on a joined realm that is not shown: counted in that realm's snapshot. */
export function handleBackgroundMessage(ctx: MessageHandlerContext, payload: unknown): void {
  const message = parseMessage(payload);
  if (!message) return ctx.log('message:new ignored: malformed', payload);
  if (isOwn(ctx, message) || message.message_type === 'system' || message.thread_id != null) return;
  const mention = mentionsOf(ctx, message);
  ctx.host.onBackgroundMessage(ctx.serverUrl, message, { unread: true, mentioned: mention.user || mention.alias });
  const settings = getSettings();
  if (!settings.notificationsEnabled || settings.streamerModeDisableSounds) return;
  if (mention.alias && settings.soundMessageEveryone) play(ctx, 'message-everyone');
  else if (mention.user && settings.soundMessageMention) play(ctx, 'message-mention');
}

export function handleScheduledMessage(ctx: MessageHandlerContext, payload: unknown): void {
  const message = parseMessage(payload);
  if (!message) return ctx.log('message:scheduled ignored: malformed', payload);
  if (!useChannelStore.getState().hasChannel(message.channel_id)) return ctx.log('message:scheduled ignored: unknown channel', message.channel_id);
  useMessageStore.getState().addScheduled(message);
}

export function handleMessageEdited(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.messageId) || !isString(payload.content)) return ctx.log('message:edited ignored: malformed', payload);
  const threadId = optionalId(payload.threadId);
  if (threadId === undefined) return ctx.log('message:edited ignored: malformed', payload);
  useMessageStore.getState().editMessage({ messageId: payload.messageId, threadId, content: payload.content, embedsEnabled: payload.embeds_enabled });
}

export function handleMessageDeleted(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.messageId)) return ctx.log('message:deleted ignored: malformed', payload);
  const threadId = optionalId(payload.threadId);
  if (threadId === undefined) return ctx.log('message:deleted ignored: malformed', payload);
  useMessageStore.getState().removeMessage({ messageId: payload.messageId, threadId });
}

export function handleReactionUpdate(ctx: MessageHandlerContext, payload: unknown): void {
  if (!isRecord(payload) || !isId(payload.messageId)) return ctx.log('message:reaction:update ignored: malformed', payload);
  const reactions = parseReactions(payload.reactions);
  const threadId = optionalId(payload.threadId);
  if (!reactions || payload.reactions == null || threadId === undefined) return ctx.log('message:reaction:update ignored: malformed', payload);
  const me = myIds(ctx);
  useMessageStore.getState().setReactions({ messageId: payload.messageId, threadId, reactions }, me?.userIds[0] ?? null);
}
