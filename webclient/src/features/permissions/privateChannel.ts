import { PERMISSIONS } from './permissionBits';
import { toPermissionSet } from './permissionSet';
import { setOverwriteBit, type Overwrite } from './overwrites';

export interface PrivacyRole {
  id: string | number;
  name: string;
  permissions: unknown;
  is_default?: unknown;
}

const isAdministratorRole = (role: PrivacyRole) => (toPermissionSet(role.permissions) & PERMISSIONS.ADMINISTRATOR) !== 0n;

/**
 * The channel editor's private switch. On: the default role loses VIEW_CHANNELS, every
 * administrator role and the editing user keep it. Off: VIEW_CHANNELS goes back to
 * inherit for every target in the list.
 */
export function setChannelPrivate(
  list: readonly Overwrite[],
  on: boolean,
  { roles, editingUserId }: { roles: readonly PrivacyRole[]; editingUserId: string | number },
): Overwrite[] {
  const view = PERMISSIONS.VIEW_CHANNELS;
  if (!on) {
    return list.reduce<Overwrite[]>((next, entry) => setOverwriteBit(next, entry.target_type, entry.target_id, view, 'inherit'), [...list]);
  }
  let next = [...list];
  const defaultRole = roles.find((role) => role.is_default === 1 || role.is_default === true);
  if (defaultRole) next = setOverwriteBit(next, 'role', defaultRole.id, view, 'deny');
  for (const role of roles.filter(isAdministratorRole)) next = setOverwriteBit(next, 'role', role.id, view, 'allow');
  return setOverwriteBit(next, 'user', editingUserId, view, 'allow');
}

/**
 * Administrator roles cannot be locked out of a channel: the text to show instead of
 * denying them VIEW_CHANNELS, or null when the change is allowed.
 */
export function viewAccessLockMessage(role: PrivacyRole): string | null {
  return isAdministratorRole(role) ? `${role.name} role cannot be removed because it has Co-Owner Permissions Enabled.` : null;
}

/** "Sync Now": the draft takes the category's overwrites as they stand. */
export const syncWithCategory = (categoryOverwrites: readonly Overwrite[]): Overwrite[] => categoryOverwrites.map((entry) => ({ ...entry }));

export const SYNC_NOW_NOTICE = 'Category permissions copied into the draft. Apply to save them.';
