import { z } from 'zod';

/** What a webhook is created or edited with; absent fields keep their value (or take the defaults). */
export const webhookBody = z.object({
  authMode: z.enum(['simple', 'secured']).optional(),
  name: z.string().trim().min(1, 'Webhook name required').max(80).optional(),
  enabled: z.boolean().optional(),
  inboundEnabled: z.boolean().optional(),
  outboundEnabled: z.boolean().optional(),
  callbackUrl: z.url({ protocol: /^https?$/ }).max(500).nullish(),
  ipLockEnabled: z.boolean().optional(),
  resetIpLock: z.literal(true).optional(),
  actionFlags: z.object({ allowMessageCreate: z.boolean().optional(), allowConversationUpsert: z.boolean().optional() }).strict().optional(),
});
export type WebhookBody = z.infer<typeof webhookBody>;

/** Largest inbound call body; anything longer is refused before it is parsed. */
export const INBOUND_BODY_LIMIT = 16 * 1024;

/** An inbound call: a message, and for category webhooks the channel ("conversation") it goes to. */
export const inboundBody = z
  .object({
    content: z.string().trim().min(1).max(2000),
    username: z.string().trim().min(1).max(80).optional(),
    conversation: z.object({ name: z.string().trim().min(1).max(100) }).strict().optional(),
  })
  .strict();
export type InboundBody = z.infer<typeof inboundBody>;
