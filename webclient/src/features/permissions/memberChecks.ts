import { hasPermission } from './permissionSet';

/** The parts of the signed-in user that the checks read (the realm's fields on the auth user). */
export interface PermissionSubject {
  permissions?: unknown;
  isOwner?: unknown;
  role?: unknown;
  [field: string]: unknown;
}

/** The channel field the realm fills with its result for the current user. */
export interface PermissionChannel {
  effective_permissions?: unknown;
}

/** The realm's owner: flagged by the realm, or holding the "owner" role word. */
export function isRealmOwner(subject: PermissionSubject | null | undefined): boolean {
  if (!subject) return false;
  return subject.isOwner === true || subject.isOwner === 1 || subject.role === 'owner';
}

/**
 * The bit set that decides a control: the channel's effective permissions when the realm
 * sent them as a number, else the user's realm-wide permissions.
 */
export function permissionsFor(subject: PermissionSubject | null | undefined, channel?: PermissionChannel | null): unknown {
  const effective = channel?.effective_permissions;
  if (typeof effective === 'number' || typeof effective === 'bigint') return effective;
  return subject?.permissions;
}

/** Channel-aware check of the bit set alone, as the realm's rule gives it. */
export const hasChannelPermission = (
  subject: PermissionSubject | null | undefined,
  channel: PermissionChannel | null | undefined,
  wanted: bigint,
): boolean => hasPermission(permissionsFor(subject, channel), wanted);

/**
 * Gates of controls that the owner may always use ("owner, or VIEW_AUDIT_LOG"): the
 * owner passes; everybody else needs the bits.
 */
export const ownerOrHas = (
  subject: PermissionSubject | null | undefined,
  wanted: bigint,
  channel?: PermissionChannel | null,
): boolean => isRealmOwner(subject) || hasChannelPermission(subject, channel, wanted);
