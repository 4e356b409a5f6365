import { describe, expect, it } from 'vitest';
import { PERMISSIONS as P } from './permissionBits';
import { hasChannelPermission, isRealmOwner, ownerOrHas } from './memberChecks';

const member = { permissions: Number(P.VIEW_CHANNELS | P.SEND_MESSAGES | P.VIEW_AUDIT_LOG) };

describe('channel-aware checks', () => {
  it.each([
    ['the channel result wins over the user set', member, { effective_permissions: Number(P.VIEW_CHANNELS) }, P.SEND_MESSAGES, false],
    ['a channel result can grant what the user set lacks', member, { effective_permissions: Number(P.ATTACH_FILES) }, P.ATTACH_FILES, true],
    ['a channel result of 0 passes nothing', member, { effective_permissions: 0 }, P.SEND_MESSAGES, false],
    ['a channel without a result falls back to the user set', member, {}, P.SEND_MESSAGES, true],
    ['a result that is not a number falls back too', member, { effective_permissions: '4' }, P.SEND_MESSAGES, true],
    ['no channel uses the user set', member, null, P.VIEW_AUDIT_LOG, true],
    ['a wide channel result', member, { effective_permissions: 2 ** 48 }, P.MANAGE_BOTS, true],
    ['administrator in the channel result', member, { effective_permissions: 2 ** 43 }, P.BAN_MEMBER, true],
    ['no user at all', null, null, P.VIEW_CHANNELS, false],
  ])('%s', (_name, subject, channel, wanted, expected) => {
    expect(hasChannelPermission(subject, channel, wanted)).toBe(expected);
  });
});

describe('owner rules', () => {
  it.each([
    [{ isOwner: true }, true],
    [{ isOwner: 1 }, true],
    [{ role: 'owner' }, true],
    [{ isOwner: false, role: 'admin' }, false],
    [{ isOwner: 'true' }, false],
    [null, false],
  ])('%j is the owner: %s', (subject, expected) => {
    expect(isRealmOwner(subject)).toBe(expected);
  });

  it('lets the owner through owner-or-bit gates without the bit, and others only with it', () => {
    expect(ownerOrHas({ isOwner: true, permissions: 0 }, P.MANAGE_BOTS)).toBe(true);
    expect(ownerOrHas(member, P.MANAGE_BOTS)).toBe(false);
    expect(ownerOrHas(member, P.VIEW_AUDIT_LOG)).toBe(true);
  });
});
