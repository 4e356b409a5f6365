import type { RealmContext } from '../context.js';
import type { WebhookRow } from '../store/webhooks.js';

export const inboundPath = (id: number) => `/api/webhooks/${id}/inbound`;

export function parseFlags(row: WebhookRow): Record<string, boolean> {
  try {
    const value = JSON.parse(row.action_flags);
    return value && typeof value === 'object' ? value : {};
  } catch {
    return {};
  }
}

/** A webhook as administrators see it: the secret only as a preview. */
export function webhookView(ctx: RealmContext, row: WebhookRow) {
  return {
    id: row.id,
    channelId: row.scope_type === 'channel' ? row.scope_id : null,
    categoryId: row.scope_type === 'category' ? row.scope_id : null,
    authMode: row.auth_mode,
    name: row.name,
    enabled: Boolean(row.enabled),
    inboundEnabled: Boolean(row.inbound_enabled),
    outboundEnabled: Boolean(row.outbound_enabled),
    callbackUrl: row.callback_url,
    ipLockEnabled: Boolean(row.ip_lock_enabled),
    lockedIp: row.locked_ip,
    actionFlags: parseFlags(row),
    inboundUrl: `${ctx.publicUrl()}${inboundPath(row.id)}`,
    secretPreview: `${row.secret.slice(0, 4)}…`,
    // The devserver never calls out, so nothing has been delivered.
    lastDeliveryStatus: null,
    lastDeliveryAt: null,
    created_at: row.created_at,
  };
}
