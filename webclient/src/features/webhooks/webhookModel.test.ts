import { describe, expect, it } from 'vitest';
import { deliveryLabel, formFromWebhook, newWebhookForm, readSecretAnswer, readWebhook, webhookRequestBody, type WebhookForm } from './webhookModel';

describe('webhook forms', () => {
  it.each([
    ['simple', { authMode: 'simple', name: '', inboundEnabled: true, outboundEnabled: false, callbackUrl: '', ipLockEnabled: true, allowAction: true }],
    ['secured', { authMode: 'secured', name: '', inboundEnabled: true, outboundEnabled: false, callbackUrl: '', ipLockEnabled: false, allowAction: true }],
  ] as const)('a new %s webhook starts with the defaults', (mode, form) => expect(newWebhookForm(mode)).toEqual(form));

  const form = (changes: Partial<WebhookForm>): WebhookForm => ({ ...newWebhookForm('simple'), name: ' Deploys ', ...changes });

  it.each([
    {
      name: 'a simple webhook sends its lock and never outbound settings, even when the form holds some',
      form: form({ outboundEnabled: true, callbackUrl: 'https://example.test/hook' }),
      kind: 'channel' as const,
      body: { authMode: 'simple', name: 'Deploys', inboundEnabled: true, outboundEnabled: false, ipLockEnabled: true, actionFlags: { allowMessageCreate: true } },
    },
    {
      name: 'a secured webhook never asks for the lock and sends its callback',
      form: form({ authMode: 'secured', ipLockEnabled: true, outboundEnabled: true, callbackUrl: ' https://example.test/hook ' }),
      kind: 'channel' as const,
      body: { authMode: 'secured', name: 'Deploys', inboundEnabled: true, outboundEnabled: true, ipLockEnabled: false, callbackUrl: 'https://example.test/hook', actionFlags: { allowMessageCreate: true } },
    },
    {
      name: 'an empty callback is sent as none',
      form: form({ authMode: 'secured', callbackUrl: '   ', inboundEnabled: false }),
      kind: 'channel' as const,
      body: { authMode: 'secured', name: 'Deploys', inboundEnabled: false, outboundEnabled: false, ipLockEnabled: false, callbackUrl: null, actionFlags: { allowMessageCreate: true } },
    },
    {
      name: 'a category webhook carries the channel-creation flag',
      form: form({ ipLockEnabled: false, allowAction: false }),
      kind: 'category' as const,
      body: { authMode: 'simple', name: 'Deploys', inboundEnabled: true, outboundEnabled: false, ipLockEnabled: false, actionFlags: { allowConversationUpsert: false } },
    },
  ])('$name', ({ form: given, kind, body }) => expect(webhookRequestBody(given, kind)).toEqual({ ok: true, body }));

  it('refuses to save without a name', () => {
    expect(webhookRequestBody(form({ name: '  ' }), 'channel')).toEqual({ ok: false, error: 'nameRequired' });
  });

  it('edits what the webhook holds, with its flag read for its kind', () => {
    const hook = readWebhook({ id: 3, name: 'CI', authMode: 'secured', outboundEnabled: true, callbackUrl: 'https://x.test', actionFlags: { allowConversationUpsert: false } })!;
    expect(formFromWebhook(hook, 'category')).toEqual({ authMode: 'secured', name: 'CI', inboundEnabled: true, outboundEnabled: true, callbackUrl: 'https://x.test', ipLockEnabled: false, allowAction: false });
    expect(formFromWebhook(hook, 'channel').allowAction).toBe(true);
  });
});

describe('webhooks as the realm sends them', () => {
  it.each([
    [undefined, 'secured'],
    ['secured', 'secured'],
    ['simple', 'simple'],
    ['weird', 'secured'],
  ])('auth mode %j reads as %s', (authMode, expected) => expect(readWebhook({ id: 1, authMode })?.authMode).toBe(expected));

  it.each([
    ['retrying', 'retrying'],
    ['pending', 'pending'],
    ['delivered', 'delivered'],
    ['failed', 'failed'],
    ['http_500', 'failed'],
    [null, 'never'],
    [undefined, 'never'],
    ['', 'never'],
  ])('delivery status %j is shown as %s', (given, label) => expect(deliveryLabel(given)).toBe(label));

  it('takes the address and the whole secret from a creation answer', () => {
    expect(readSecretAnswer({ webhook: { id: 4, name: 'CI', inboundUrl: 'http://r.test/api/webhooks/4/inbound', authMode: 'simple' }, signingSecret: 's3cret' })).toEqual({
      name: 'CI',
      inboundUrl: 'http://r.test/api/webhooks/4/inbound',
      secret: 's3cret',
    });
    expect(readSecretAnswer(null)).toEqual({ name: '', inboundUrl: null, secret: null });
  });
});
