// Which thread controls a user may see. The realm enforces the same rules; the client only
// hides what would be refused.
import type { AuthUser } from '../../stores/authStore';
import type { Thread } from '../../stores/threadStore';
import { hasChannelPermission, isRealmOwner, PERMISSIONS, type PermissionChannel } from '../permissions';

type User = AuthUser | null | undefined;
/** Any channel record as the stores hold it. */
type Channel = { effective_permissions?: unknown; type?: unknown; [field: string]: unknown } | null | undefined;

const rightsOf = (channel: Channel): PermissionChannel | null => (channel ? { effective_permissions: channel.effective_permissions } : null);

/** The user's id on this realm: a central account's realm id, else the local account's own. */
export function realmUserId(user: User): string | null {
  if (!user) return null;
  if (user.serverUserId !== undefined && user.serverUserId !== null) return String(user.serverUserId);
  return user.accountType === 'local' && user.id ? String(user.id) : null;
}

export const isForumChannel = (channel: Channel) => channel?.type === 'forum';

export const canStartThread = (user: User, channel: Channel) => hasChannelPermission(user, rightsOf(channel), PERMISSIONS.CREATE_PUBLIC_THREADS);
export const canCreatePost = (user: User, channel: Channel) => hasChannelPermission(user, rightsOf(channel), PERMISSIONS.CREATE_POST_IN_FORUMS);
export const canAttachFiles = (user: User, channel: Channel) => hasChannelPermission(user, rightsOf(channel), PERMISSIONS.ATTACH_FILES);

/** Writing in a forum post and in a channel's thread are separate rights. */
export const canWriteInThread = (user: User, channel: Channel) =>
  hasChannelPermission(user, rightsOf(channel), isForumChannel(channel) ? PERMISSIONS.SEND_MESSAGES_IN_POSTS : PERMISSIONS.SEND_MESSAGES_IN_THREADS);

/** Renaming, archiving and deleting: the thread's starter, the owner, or a moderator of posts or messages. */
export function canManageThread(user: User, channel: Channel, thread: Thread): boolean {
  const me = realmUserId(user);
  if (me !== null && thread.created_by !== undefined && thread.created_by !== null && String(thread.created_by) === me) return true;
  return isRealmOwner(user) || hasChannelPermission(user, rightsOf(channel), PERMISSIONS.MANAGE_POSTS) || hasChannelPermission(user, rightsOf(channel), PERMISSIONS.MANAGE_MESSAGES);
}
