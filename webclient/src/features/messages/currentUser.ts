import type { AuthUser } from '../../stores/authStore';

/** The signed-in user's id on the open realm: a central account has a realm id of its own. */
export function realmUserId(user: AuthUser | null | undefined): string | null {
  if (!user) return null;
  if (user.serverUserId !== undefined && user.serverUserId !== null) return String(user.serverUserId);
  return user.accountType === 'local' && user.id ? user.id : null;
}
