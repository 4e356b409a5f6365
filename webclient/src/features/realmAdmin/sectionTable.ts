import type { AuthUser } from '../../stores/authStore';
import { PERMISSIONS, ownerOrHas } from '../permissions';

export type RealmSettingsSectionId =
  | 'overview'
  | 'roles'
  | 'members'
  | 'moderation'
  | 'auditLog'
  | 'invites'
  | 'expressions'
  | 'webhooks'
  | 'bots'
  | 'theaterYoutubeCookies'
  | 'welcome'
  | 'template';

/** The dialog's sections in the order they are listed; a few only for the owner or a holder of a right. */
export const REALM_SETTINGS_SECTIONS: readonly { id: RealmSettingsSectionId; shown: (user: AuthUser | null) => boolean }[] = [
  { id: 'overview', shown: () => true },
  { id: 'roles', shown: () => true },
  { id: 'members', shown: () => true },
  { id: 'moderation', shown: () => true },
  { id: 'auditLog', shown: (user) => ownerOrHas(user, PERMISSIONS.VIEW_AUDIT_LOG) },
  { id: 'invites', shown: () => true },
  { id: 'expressions', shown: () => true },
  { id: 'webhooks', shown: () => true },
  { id: 'bots', shown: (user) => ownerOrHas(user, PERMISSIONS.MANAGE_BOTS) },
  { id: 'theaterYoutubeCookies', shown: () => true },
  { id: 'welcome', shown: () => true },
  { id: 'template', shown: () => true },
];

export function visibleSections(user: AuthUser | null): RealmSettingsSectionId[] {
  return REALM_SETTINGS_SECTIONS.filter((section) => section.shown(user)).map((section) => section.id);
}

/** The realm's name opens the dialog only for a manager who is not previewing the realm as a role. */
export function canOpenRealmSettings(user: AuthUser | null): boolean {
  return ownerOrHas(user, PERMISSIONS.MANAGE_SERVER) && (user?.viewAsRole === undefined || user.viewAsRole === null);
}
