import { describe, expect, it } from 'vitest';
import { isContextUsable, parseCapability, parseToken, statusLabelFor } from './capability';

const capability = (fields: Record<string, unknown>) => parseCapability({ capability: { contexts: ['voice'], ...fields } })!;

describe('media capability', () => {
  it.each([
    { name: 'enabled and listed', fields: { enabled: true }, usable: true },
    { name: 'disabled but a fallback context', fields: { enabled: false, liveKitFallbackContexts: ['voice'] }, usable: true },
    { name: 'disabled without fallback', fields: { enabled: false }, usable: false },
    { name: 'enabled but not listed', fields: { enabled: true, contexts: ['theater'] }, usable: false },
  ])('voice is usable: $usable when $name', ({ fields, usable }) => {
    expect(isContextUsable(capability(fields), 'voice')).toBe(usable);
  });

  it.each([
    { name: 'no media server', cap: { enabled: false }, state: 'connected', label: 'No media server' },
    { name: 'a fallback keeps the room state', cap: { enabled: false, liveKitFallbackContexts: ['voice'] }, state: 'reconnecting', label: 'Reconnecting' },
    { name: 'enabled and connecting', cap: { enabled: true }, state: 'connecting', label: 'Connecting' },
  ] as const)('the status label is "$label" with $name', ({ cap, state, label }) => {
    expect(statusLabelFor(capability(cap), state)).toBe(label);
  });

  it.each([
    { token: { ok: true, token: 't', url: 'ws://m' }, usable: true },
    { token: { ok: false, token: 't', url: 'ws://m' }, usable: false },
    { token: { ok: true, url: 'ws://m' }, usable: false },
    { token: { ok: true, token: 't', url: '' }, usable: false },
  ])('a token is usable only with ok, token and url: $token', ({ token, usable }) => {
    expect(parseToken(token) !== null).toBe(usable);
  });
});
