import { randomUUID } from 'node:crypto';
import { nowSeconds } from '../../shared/clock.js';
import type { Member } from '../access.js';
import { canInChannel } from '../access.js';
import type { RealmContext } from '../context.js';
import { BotRow, findBot, findConsent, insertBotDm } from '../store/bots.js';
import { findChannel } from '../store/channels.js';
import { findThread } from '../store/threads.js';
import { commandsOf, echoDmReply } from './echo.js';
import { ConsentScope, parseGranted, parseScopes } from './scopes.js';

export const botCard = (bot: BotRow) => ({ id: bot.id, username: bot.username, displayName: bot.display_name ?? bot.username, avatar: bot.avatar });

export type InvokeAnswer =
  | { status: 'ok'; interactionId: string }
  | { status: 'consent_required'; bot: ReturnType<typeof botCard>; requestedScopes: ConsentScope[] }
  | { status: 'bot_offline'; error: string; bot: ReturnType<typeof botCard> }
  | { status: 'error' | 'denied' | 'unknown_bot' | 'unknown_command'; error: string };

export interface Invocation {
  botId: number;
  command: string;
  channelId: number;
  threadId?: number | null;
  options?: Record<string, unknown>;
}

/** Whether the member allowed the bot this scope; interactions stand for the whole consent. */
export function consentAllows(ctx: RealmContext, botId: number, userId: number, scope: ConsentScope): boolean {
  const consent = findConsent(ctx.db, botId, userId);
  if (!consent || consent.decision !== 'allowed') return false;
  const granted = parseGranted(consent.scopes);
  return granted.interactions === true && granted[scope] === true;
}

/** Stores a bot's private message to the member and delivers it to their sockets only. */
export function sendBotDm(ctx: RealmContext, bot: BotRow, userId: number, content: string): void {
  const createdAt = nowSeconds();
  const id = insertBotDm(ctx.db, { bot_id: bot.id, user_id: userId, sender: 'bot', content, read: 0, created_at: createdAt });
  ctx.io?.to(`user:${userId}`).emit('bot:dm', { id, botId: bot.id, sender: 'bot', content, created_at: createdAt, bot: botCard(bot) });
}

/** A reply only the invoker sees, on every socket they have open and on no one else's. */
function sendEphemeral(ctx: RealmContext, bot: BotRow, member: Member, invocation: Invocation, interactionId: string, content: string): void {
  ctx.io?.to(`user:${member.user.id}`).emit('bot:ephemeral', {
    id: randomUUID(),
    interactionId,
    botId: bot.id,
    channelId: invocation.channelId,
    threadId: invocation.threadId ?? null,
    content,
    bot: botCard(bot),
    created_at: nowSeconds(),
  });
}

export function invokeCommand(ctx: RealmContext, member: Member, invocation: Invocation): InvokeAnswer {
  // Clients word these three refusals for the user, so each has its own status.
  const bot = findBot(ctx.db, invocation.botId);
  if (!bot) return { status: 'unknown_bot', error: 'Bot not found' };
  if (!bot.enabled || bot.plugin_status === 'pending') return { status: 'bot_offline', error: 'Bot is offline', bot: botCard(bot) };
  const command = commandsOf(bot).find((entry) => entry.name === invocation.command);
  if (!command) return { status: 'unknown_command', error: 'Unknown command' };
  const channel = findChannel(ctx.db, invocation.channelId);
  if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) return { status: 'error', error: 'Channel not found' };
  if (invocation.threadId) {
    const thread = findThread(ctx.db, invocation.threadId);
    if (!thread || thread.channel_id !== channel.id) return { status: 'error', error: 'Thread not found' };
  }
  const consent = findConsent(ctx.db, bot.id, member.user.id);
  if (!consent) return { status: 'consent_required', bot: botCard(bot), requestedScopes: parseScopes(bot.requested_scopes) };
  if (!consentAllows(ctx, bot.id, member.user.id, 'interactions')) return { status: 'denied', error: 'You have blocked interactions with this bot' };

  const options = invocation.options ?? {};
  for (const option of command.options) {
    const value = options[option.name];
    if (value === undefined || value === null) {
      if (option.required) return { status: 'error', error: `Option ${option.name} is required` };
      continue;
    }
    if (typeof value !== option.type || (option.type === 'string' && (value as string).length > 2000)) return { status: 'error', error: `Option ${option.name} is not valid` };
  }
  const interactionId = randomUUID();
  const text = String(options.text).trim() || '(nothing)';
  // The answer goes out after the acknowledgement, as the bot's own message would.
  setImmediate(() => {
    if (options.private === true) {
      if (consentAllows(ctx, bot.id, member.user.id, 'private_messages')) {
        sendBotDm(ctx, bot, member.user.id, text);
        sendEphemeral(ctx, bot, member, invocation, interactionId, 'Sent to your Bot DMs.');
      } else {
        sendEphemeral(ctx, bot, member, invocation, interactionId, 'Allow this bot to message you privately to get replies in your Bot DMs.');
      }
      return;
    }
    sendEphemeral(ctx, bot, member, invocation, interactionId, text);
  });
  return { status: 'ok', interactionId };
}

/** The member writes to a bot in their Bot DMs; the realm's own bot answers when allowed to. */
export function replyToBot(ctx: RealmContext, member: Member, botId: number, content: string): { status: 'ok'; id: number } | { status: 'error'; error: string } {
  const bot = findBot(ctx.db, botId);
  if (!bot || !bot.enabled) return { status: 'error', error: 'Bot not found' };
  if (!consentAllows(ctx, bot.id, member.user.id, 'private_messages')) return { status: 'error', error: 'This bot may not message you privately' };
  const id = insertBotDm(ctx.db, { bot_id: bot.id, user_id: member.user.id, sender: 'user', content, read: 1, created_at: nowSeconds() });
  if (commandsOf(bot).length) setImmediate(() => sendBotDm(ctx, bot, member.user.id, echoDmReply(content)));
  return { status: 'ok', id };
}
