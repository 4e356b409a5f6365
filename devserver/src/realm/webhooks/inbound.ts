import { createHmac, timingSafeEqual } from 'node:crypto';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, forbidden, HttpError, notFound, unauthorized } from '../../shared/http-error.js';
import { inTransaction } from '../../shared/store/database.js';
import { parseInput } from '../../shared/validate.js';
import { canInChannel, categoryPermissions, loadMember, type Member } from '../access.js';
import type { RealmContext } from '../context.js';
import { checkWordFilter } from '../message-rules.js';
import { hasPermission } from '../permissions.js';
import { broadcastChannelLists, emitToChannelViewers } from '../realtime.js';
import { ChannelRow, findChannel, insertChannel, listChannels } from '../store/channels.js';
import { insertMessage, messageJson } from '../store/messages.js';
import { findUserById } from '../store/users.js';
import { findWebhook, lockWebhookIp, WebhookRow } from '../store/webhooks.js';
import { INBOUND_BODY_LIMIT, inboundBody, InboundBody } from './input.js';
import { SeenSignatures } from './replay-guard.js';
import { parseFlags } from './view.js';

/** Signed calls older or newer than this are refused, so a captured call cannot be replayed later. */
const SIGNATURE_WINDOW_SECONDS = 300;

function sameText(a: string, b: string): boolean {
  const left = Buffer.from(a);
  const right = Buffer.from(b);
  return left.length === right.length && timingSafeEqual(left, right);
}

const header = (request: FastifyRequest, name: string) => {
  const value = request.headers[name];
  return typeof value === 'string' ? value : null;
};

/**
 * Simple webhooks take the secret itself (X-Webhook-Secret or a bearer token). Secured ones take an
 * HMAC-SHA256 of "<timestamp>.<body>" keyed with the secret, as "sha256=<hex>" in
 * X-Webhook-Signature, with the Unix-seconds timestamp in X-Webhook-Timestamp.
 */
export function checkCaller(hook: WebhookRow, request: FastifyRequest, rawBody: string, seen: SeenSignatures): void {
  if (hook.auth_mode === 'simple') {
    const bearer = header(request, 'authorization')?.replace(/^Bearer\s+/i, '') ?? null;
    const given = header(request, 'x-webhook-secret') ?? bearer;
    if (!given || !sameText(given, hook.secret)) throw unauthorized('Invalid webhook secret');
    return;
  }
  const signature = header(request, 'x-webhook-signature');
  const timestamp = Number(header(request, 'x-webhook-timestamp'));
  if (!signature || !Number.isInteger(timestamp)) throw unauthorized('Missing webhook signature');
  if (Math.abs(nowSeconds() - timestamp) > SIGNATURE_WINDOW_SECONDS) throw unauthorized('Webhook signature expired');
  const expected = `sha256=${createHmac('sha256', hook.secret).update(`${timestamp}.${rawBody}`).digest('hex')}`;
  if (!sameText(signature, expected)) throw unauthorized('Invalid webhook signature');
  if (!seen.firstUse(`${hook.id}:${signature}`, timestamp + SIGNATURE_WINDOW_SECONDS, nowSeconds())) throw unauthorized('Webhook signature already used');
}

/** A webhook acts with its maker's rights, as they are now: it ends with their membership. */
function makerOf(ctx: RealmContext, hook: WebhookRow): Member {
  const user = findUserById(ctx.db, hook.created_by);
  if (!user || user.left_at !== null || user.banned) throw forbidden('The maker of this webhook is no longer a member');
  return loadMember(ctx.db, user);
}

function assertMakerMaySend(ctx: RealmContext, maker: Member, channel: ChannelRow): void {
  if (!canInChannel(ctx.db, maker, channel, 'SEND_MESSAGES')) throw forbidden('The maker of this webhook may not post in that channel');
}

/** The channel a call posts into: the webhook's own, or for a category webhook the named one, made when missing. */
function targetChannel(ctx: RealmContext, hook: WebhookRow, body: InboundBody): number {
  const flags = parseFlags(hook);
  const maker = makerOf(ctx, hook);
  if (hook.scope_type === 'channel') {
    if (flags.allowMessageCreate === false) throw forbidden('This webhook may not post messages');
    if (body.conversation) throw badRequest('conversation is only for category webhooks');
    const channel = findChannel(ctx.db, hook.scope_id);
    if (!channel) throw notFound('Webhook channel no longer exists');
    assertMakerMaySend(ctx, maker, channel);
    return channel.id;
  }
  if (!body.conversation) throw badRequest('conversation.name is required for a category webhook');
  if (flags.allowConversationUpsert === false) throw forbidden('This webhook may not create conversations');
  const name = body.conversation.name;
  const existing = listChannels(ctx.db).find((channel) => channel.category_id === hook.scope_id && channel.name === name && channel.type === 'basic');
  if (existing) {
    assertMakerMaySend(ctx, maker, existing);
    return existing.id;
  }
  if (!hasPermission(categoryPermissions(ctx.db, maker, hook.scope_id), 'MANAGE_CHANNELS')) {
    throw forbidden('The maker of this webhook may not create channels in its category');
  }
  checkWordFilter(ctx, name);
  const id = insertChannel(ctx.db, { name, description: '', type: 'basic', categoryId: hook.scope_id, settings: '{}', createdAt: nowSeconds() });
  broadcastChannelLists(ctx);
  return id;
}

export function registerInboundWebhookRoute(app: FastifyInstance, ctx: RealmContext) {
  const seen = new SeenSignatures();
  app.register(async (scope) => {
    // The signature covers the exact bytes, so the body is kept as text and parsed here.
    scope.removeContentTypeParser('application/json');
    scope.addContentTypeParser('application/json', { parseAs: 'string', bodyLimit: INBOUND_BODY_LIMIT }, (_request, body, done) => done(null, body));

    scope.post('/api/webhooks/:id/inbound', async (request, reply) => {
      const { id } = parseInput(z.object({ id: z.coerce.number().int().positive() }), request.params);
      const hook = findWebhook(ctx.db, id);
      if (!hook) throw notFound('Webhook not found');
      const rawBody = typeof request.body === 'string' ? request.body : '';
      checkCaller(hook, request, rawBody, seen);
      if (!hook.enabled || !hook.inbound_enabled) throw forbidden('This webhook is disabled');
      if (hook.auth_mode === 'simple' && hook.ip_lock_enabled) {
        const locked = lockWebhookIp(ctx.db, hook.id, request.ip) ? request.ip : findWebhook(ctx.db, hook.id)!.locked_ip;
        if (locked !== request.ip) throw forbidden('This webhook is locked to another address');
      }
      let parsed: unknown;
      try {
        parsed = JSON.parse(rawBody);
      } catch {
        throw new HttpError(400, 'Body must be JSON', 'VALIDATION_FAILED');
      }
      const body = parseInput(inboundBody, parsed, 'webhook body');
      // The realm's word filter holds for everyone's text, an outside tool's included.
      checkWordFilter(ctx, body.content);
      checkWordFilter(ctx, body.username ?? '');
      const { channelId, messageId } = inTransaction(ctx.db, () => {
        const channelId = targetChannel(ctx, hook, body);
        // Stored under the webhook alone: no member is its author, so no member may edit it as theirs.
        const messageId = insertMessage(ctx.db, {
          channelId,
          threadId: null,
          userId: null,
          content: body.content,
          attachments: [],
          replyTo: null,
          nsfwTags: [],
          voiceExpiresAt: null,
          clientNonce: null,
          createdAt: nowSeconds(),
          webhookId: hook.id,
          authorName: body.username ?? hook.name,
        });
        return { channelId, messageId };
      });
      const message = messageJson(ctx.db, messageId)!;
      emitToChannelViewers(ctx, channelId, 'message:new', message);
      reply.status(201);
      return { ok: true, id: messageId, channelId };
    });
  });
}
