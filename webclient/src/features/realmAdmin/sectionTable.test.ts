import { describe, expect, it } from 'vitest';
import type { AuthUser } from '../../stores/authStore';
import { PERMISSIONS as P } from '../permissions';
import { canOpenRealmSettings, visibleSections } from './sectionTable';

const user = (permissions: bigint, extra: Partial<AuthUser> = {}): AuthUser => ({
  id: 'u1',
  username: 'kim',
  accountType: 'local',
  permissions: Number(permissions),
  ...extra,
});

const EVERY = ['overview', 'roles', 'members', 'moderation', 'auditLog', 'invites', 'expressions', 'webhooks', 'bots', 'theaterYoutubeCookies', 'welcome', 'template'];
const WITHOUT_GATED = EVERY.filter((id) => id !== 'auditLog' && id !== 'bots');

describe('Realm Settings sections', () => {
  it.each([
    ['the owner sees every section', user(0n, { isOwner: true }), EVERY],
    ['an administrator sees every section', user(P.ADMINISTRATOR), EVERY],
    ['a server manager without the log or bot rights', user(P.MANAGE_SERVER), WITHOUT_GATED],
    ['the audit-log right adds the log', user(P.MANAGE_SERVER | P.VIEW_AUDIT_LOG), EVERY.filter((id) => id !== 'bots')],
    ['the bot right adds the bots', user(P.MANAGE_SERVER | P.MANAGE_BOTS), EVERY.filter((id) => id !== 'auditLog')],
  ])('%s', (_name, subject, expected) => {
    expect(visibleSections(subject)).toEqual(expected);
  });

  it.each([
    ['a server manager', user(P.MANAGE_SERVER), true],
    ['the owner', user(0n, { isOwner: true }), true],
    ['a member without the right', user(P.SEND_MESSAGES | P.VIEW_AUDIT_LOG), false],
    ['a manager previewing the realm as a role', user(P.MANAGE_SERVER, { viewAsRole: { roleId: 'r2' } }), false],
    ['nobody signed in', null, false],
  ])('the realm name opens the dialog for %s: %s', (_name, subject, expected) => {
    expect(canOpenRealmSettings(subject)).toBe(expected);
  });
});
