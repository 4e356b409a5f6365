import { randomBytes } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { notFound } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { canInChannel, categoryPermissions, Member, requireChannelPermission, requireMember, requirePermission } from '../access.js';
import { audit, changesBetween } from '../admin/audit.js';
import type { RealmContext } from '../context.js';
import { hasPermission } from '../permissions.js';
import { forbidden } from '../../shared/http-error.js';
import { findCategory, findChannel } from '../store/channels.js';
import { deleteWebhook, findWebhook, insertWebhook, listWebhooks, updateWebhook, WebhookRow, WebhookScope } from '../store/webhooks.js';
import { webhookBody, WebhookBody } from '../webhooks/input.js';
import { parseFlags, webhookView } from '../webhooks/view.js';
import { visibleChannel } from './channels.js';

const scopeParams = z.object({ id: z.coerce.number().int().positive() });
const hookParams = z.object({ id: z.coerce.number().int().positive(), webhookId: z.coerce.number().int().positive() });

const newSecret = () => randomBytes(24).toString('base64url');

/** Checks MANAGE_WEBHOOKS where the webhook lives; places the member cannot see answer as missing. */
function requireScope(ctx: RealmContext, member: Member, type: WebhookScope, id: number): void {
  if (type === 'channel') {
    requireChannelPermission(ctx.db, member, visibleChannel(ctx, member, id), 'MANAGE_WEBHOOKS');
    return;
  }
  if (!findCategory(ctx.db, id)) throw notFound('Category not found');
  if (!hasPermission(categoryPermissions(ctx.db, member, id), 'MANAGE_WEBHOOKS')) throw forbidden('Missing permission: MANAGE_WEBHOOKS');
}

function mayManageScope(ctx: RealmContext, member: Member, type: WebhookScope, id: number): boolean {
  if (type === 'channel') {
    const channel = findChannel(ctx.db, id);
    return channel !== undefined && canInChannel(ctx.db, member, channel, 'MANAGE_WEBHOOKS');
  }
  if (!findCategory(ctx.db, id)) return false;
  const set = categoryPermissions(ctx.db, member, id);
  return hasPermission(set, 'VIEW_CHANNELS') && hasPermission(set, 'MANAGE_WEBHOOKS');
}

/** The stored fields after applying an edit; secured webhooks never lock to an address, simple ones never call out. */
function applyEdit(type: WebhookScope, current: Omit<WebhookRow, 'id' | 'created_at' | 'created_by' | 'scope_type' | 'scope_id'>, body: WebhookBody) {
  const authMode = body.authMode ?? current.auth_mode;
  const flags = { ...parseFlags(current as WebhookRow), ...body.actionFlags };
  const allowed = type === 'channel' ? { allowMessageCreate: flags.allowMessageCreate ?? true } : { allowConversationUpsert: flags.allowConversationUpsert ?? true };
  const ipLock = authMode === 'simple' && (body.ipLockEnabled ?? Boolean(current.ip_lock_enabled));
  return {
    name: body.name ?? current.name,
    auth_mode: authMode,
    enabled: body.enabled !== undefined ? Number(body.enabled) : current.enabled,
    inbound_enabled: body.inboundEnabled !== undefined ? Number(body.inboundEnabled) : current.inbound_enabled,
    outbound_enabled: authMode === 'secured' && (body.outboundEnabled ?? Boolean(current.outbound_enabled)) ? 1 : 0,
    callback_url: authMode === 'secured' ? (body.callbackUrl !== undefined ? body.callbackUrl ?? null : current.callback_url) : null,
    ip_lock_enabled: ipLock ? 1 : 0,
    locked_ip: ipLock && !body.resetIpLock ? current.locked_ip : null,
    action_flags: JSON.stringify(allowed),
    secret: current.secret,
  };
}

function existingHook(ctx: RealmContext, type: WebhookScope, scopeId: number, webhookId: number): WebhookRow {
  const hook = findWebhook(ctx.db, webhookId);
  if (!hook || hook.scope_type !== type || hook.scope_id !== scopeId) throw notFound('Webhook not found');
  return hook;
}

export function registerWebhookRoutes(app: FastifyInstance, ctx: RealmContext) {
  for (const type of ['channel', 'category'] as const) {
    const base = `/api/${type === 'channel' ? 'channels' : 'categories'}/:id/webhooks`;

    app.get(base, async (request) => {
      const member = requireMember(ctx, request);
      const { id } = parseInput(scopeParams, request.params);
      requireScope(ctx, member, type, id);
      return { webhooks: listWebhooks(ctx.db, { type, id }).map((row) => webhookView(ctx, row)) };
    });

    app.post(base, async (request, reply) => {
      const member = requireMember(ctx, request);
      const { id } = parseInput(scopeParams, request.params);
      requireScope(ctx, member, type, id);
      const body = parseInput(webhookBody.extend({ name: z.string().trim().min(1, 'Webhook name required').max(80) }), request.body);
      const authMode = body.authMode ?? 'secured';
      // New webhooks: inbound on, outbound off, simple ones locked to their first caller.
      const fields = applyEdit(type, {
        name: body.name, auth_mode: authMode, enabled: 1, inbound_enabled: 1, outbound_enabled: 0, callback_url: null,
        ip_lock_enabled: authMode === 'simple' ? 1 : 0, locked_ip: null, action_flags: '{}', secret: newSecret(),
      }, body);
      const webhookId = insertWebhook(ctx.db, { ...fields, scope_type: type, scope_id: id, created_by: member.user.id, created_at: nowSeconds() });
      audit(ctx, 'WEBHOOK_CREATE', { actorId: member.user.id, targetType: 'webhook', targetId: webhookId, details: { name: fields.name, [type]: id } });
      reply.status(201);
      const view = webhookView(ctx, findWebhook(ctx.db, webhookId)!);
      return { webhook: view, signingSecret: fields.secret };
    });

    app.patch(`${base}/:webhookId`, async (request) => {
      const member = requireMember(ctx, request);
      const { id, webhookId } = parseInput(hookParams, request.params);
      requireScope(ctx, member, type, id);
      const hook = existingHook(ctx, type, id, webhookId);
      const body = parseInput(webhookBody, request.body);
      updateWebhook(ctx.db, webhookId, applyEdit(type, hook, body));
      const updated = findWebhook(ctx.db, webhookId)!;
      const { secret: _before, ...beforeFields } = hook;
      const { secret: _after, ...afterFields } = updated;
      audit(ctx, 'WEBHOOK_UPDATE', { actorId: member.user.id, targetType: 'webhook', targetId: webhookId, details: { changes: changesBetween(beforeFields, afterFields) } });
      return { webhook: webhookView(ctx, updated) };
    });

    app.delete(`${base}/:webhookId`, async (request) => {
      const member = requireMember(ctx, request);
      const { id, webhookId } = parseInput(hookParams, request.params);
      requireScope(ctx, member, type, id);
      const hook = existingHook(ctx, type, id, webhookId);
      deleteWebhook(ctx.db, webhookId);
      audit(ctx, 'WEBHOOK_DELETE', { actorId: member.user.id, targetType: 'webhook', targetId: webhookId, details: { name: hook.name } });
      return { ok: true };
    });

    app.post(`${base}/:webhookId/regenerate-secret`, async (request) => {
      const member = requireMember(ctx, request);
      const { id, webhookId } = parseInput(hookParams, request.params);
      requireScope(ctx, member, type, id);
      const hook = existingHook(ctx, type, id, webhookId);
      const secret = newSecret();
      updateWebhook(ctx.db, webhookId, { ...hook, secret });
      audit(ctx, 'WEBHOOK_UPDATE', { actorId: member.user.id, targetType: 'webhook', targetId: webhookId, details: { secret: 'regenerated' } });
      return { webhook: webhookView(ctx, findWebhook(ctx.db, webhookId)!), signingSecret: secret };
    });
  }

  app.get('/api/admin/webhooks', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_WEBHOOKS');
    // The same webhooks the member could list place by place: none of a channel hidden from them,
    // whose name, locked address and callback would otherwise show.
    return { webhooks: listWebhooks(ctx.db).filter((row) => mayManageScope(ctx, member, row.scope_type, row.scope_id)).map((row) => webhookView(ctx, row)) };
  });
}
