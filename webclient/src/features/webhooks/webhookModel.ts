export type WebhookMode = 'simple' | 'secured';
export type WebhookOwnerKind = 'channel' | 'category';

export interface Webhook {
  id: string;
  authMode: WebhookMode;
  name: string;
  enabled: boolean;
  inboundEnabled: boolean;
  outboundEnabled: boolean;
  callbackUrl: string | null;
  ipLockEnabled: boolean;
  lockedIp: string | null;
  actionFlags: Record<string, boolean>;
  inboundUrl: string | null;
  secretPreview: string | null;
  lastDeliveryStatus: string | null;
  /** Unix seconds. */
  lastDeliveryAt: number | null;
}

/** What the create and edit form holds; the request body is made from it per mode. */
export interface WebhookForm {
  authMode: WebhookMode;
  name: string;
  inboundEnabled: boolean;
  outboundEnabled: boolean;
  callbackUrl: string;
  ipLockEnabled: boolean;
  /** allowMessageCreate for a channel's webhook, allowConversationUpsert for a category's. */
  allowAction: boolean;
}

export const actionFlagName = (kind: WebhookOwnerKind) => (kind === 'channel' ? 'allowMessageCreate' : 'allowConversationUpsert');

/** A new webhook takes calls but makes none, and a simple one binds to its first caller's address. */
export const newWebhookForm = (authMode: WebhookMode): WebhookForm => ({
  authMode,
  name: '',
  inboundEnabled: true,
  outboundEnabled: false,
  callbackUrl: '',
  ipLockEnabled: authMode === 'simple',
  allowAction: true,
});

export const formFromWebhook = (hook: Webhook, kind: WebhookOwnerKind): WebhookForm => ({
  authMode: hook.authMode,
  name: hook.name,
  inboundEnabled: hook.inboundEnabled,
  outboundEnabled: hook.outboundEnabled,
  callbackUrl: hook.callbackUrl ?? '',
  ipLockEnabled: hook.ipLockEnabled,
  allowAction: hook.actionFlags[actionFlagName(kind)] !== false,
});

export type WebhookBodyResult = { ok: true; body: Record<string, unknown> } | { ok: false; error: 'nameRequired' };

/**
 * The body of a create or edit. A secured webhook never asks for an address lock, a simple one
 * never sends outbound settings: a simple webhook has no way to sign what it would send.
 */
export function webhookRequestBody(form: WebhookForm, kind: WebhookOwnerKind): WebhookBodyResult {
  const name = form.name.trim();
  if (!name) return { ok: false, error: 'nameRequired' };
  const secured = form.authMode === 'secured';
  const body: Record<string, unknown> = {
    authMode: form.authMode,
    name,
    inboundEnabled: form.inboundEnabled,
    outboundEnabled: secured ? form.outboundEnabled : false,
    ipLockEnabled: secured ? false : form.ipLockEnabled,
    actionFlags: { [actionFlagName(kind)]: form.allowAction },
  };
  if (secured) body.callbackUrl = form.callbackUrl.trim() || null;
  return { ok: true, body };
}

export type DeliveryLabel = 'retrying' | 'pending' | 'delivered' | 'failed' | 'never';

/** The last delivery's state as shown: anything the realm reports beyond the known words is a failure. */
export function deliveryLabel(status: string | null | undefined): DeliveryLabel {
  if (status === null || status === undefined || status === '') return 'never';
  if (status === 'retrying' || status === 'pending' || status === 'delivered') return status;
  return 'failed';
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

export function readWebhook(value: unknown): Webhook | null {
  const entry = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  if (entry.id == null) return null;
  const flags = entry.actionFlags && typeof entry.actionFlags === 'object' ? (entry.actionFlags as Record<string, unknown>) : {};
  return {
    id: String(entry.id),
    // Webhooks from before the modes existed were all signed ones.
    authMode: entry.authMode === 'simple' ? 'simple' : 'secured',
    name: typeof entry.name === 'string' ? entry.name : '',
    enabled: entry.enabled !== false,
    inboundEnabled: entry.inboundEnabled !== false,
    outboundEnabled: entry.outboundEnabled === true,
    callbackUrl: text(entry.callbackUrl),
    ipLockEnabled: entry.ipLockEnabled === true,
    lockedIp: text(entry.lockedIp),
    actionFlags: Object.fromEntries(Object.entries(flags).filter(([, flag]) => typeof flag === 'boolean')) as Record<string, boolean>,
    inboundUrl: text(entry.inboundUrl),
    secretPreview: text(entry.secretPreview),
    lastDeliveryStatus: text(entry.lastDeliveryStatus),
    lastDeliveryAt: typeof entry.lastDeliveryAt === 'number' ? entry.lastDeliveryAt : null,
  };
}

/** A webhook list arrives as { webhooks } or as a bare list. */
export function readWebhooks(answer: unknown): Webhook[] {
  const list = Array.isArray(answer) ? answer : (answer as { webhooks?: unknown } | null)?.webhooks;
  return Array.isArray(list) ? list.flatMap((entry) => readWebhook(entry) ?? []) : [];
}

/** What creation and secret regeneration hand back once: the address to call and the whole secret. */
export function readSecretAnswer(answer: unknown): { name: string; inboundUrl: string | null; secret: string | null } {
  const body = (answer && typeof answer === 'object' ? answer : {}) as Record<string, unknown>;
  const hook = readWebhook(body.webhook);
  return { name: hook?.name ?? '', inboundUrl: hook?.inboundUrl ?? null, secret: text(body.signingSecret) };
}
