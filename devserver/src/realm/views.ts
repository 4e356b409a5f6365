import type { Db } from '../shared/store/database.js';
import { channelPermissions, loadMember, Member, previewMember } from './access.js';
import type { RealmContext } from './context.js';
import { flag, hasPermission, toNumber } from './permissions.js';
import { ChannelRow, channelSettings, listChannels } from './store/channels.js';
import { UserRow } from './store/users.js';

export const REALM_TOKEN_SECONDS = 30 * 24 * 3600;

/** The user record sign-in answers and /api/auth/me carry. */
export function userView(db: Db, member: Member) {
  const preview = previewMember(db, member.user);
  const permissions = toNumber((preview ?? member).base);
  const user = member.user;
  return {
    id: user.id,
    username: user.username,
    accountType: user.account_type,
    role: member.isOwner || member.base & flag('ADMINISTRATOR') ? 'admin' : 'member',
    isOwner: member.isOwner,
    is_owner: member.isOwner ? 1 : 0,
    permissions,
    roleIds: [...member.roleIds],
    verified: user.account_type === 'central',
    onboardingCompleted: Boolean(user.onboarding_completed),
    viewAsRole: user.view_as_role_id,
    display_name: user.display_name,
    displayName: user.display_name,
    avatar: user.avatar,
    banner: user.banner,
    bio: user.bio,
    status: user.status,
    customStatusText: user.custom_status_text,
  };
}

/** Realm tokens carry what the client reads from them; every request still checks the database. */
export function issueRealmToken(ctx: RealmContext, member: Member): string {
  return ctx.signer.sign(
    {
      id: member.user.id,
      username: member.user.username,
      role: member.isOwner || member.base & flag('ADMINISTRATOR') ? 'admin' : 'member',
      is_owner: member.isOwner,
      permissions: toNumber(member.base),
      account_type: member.user.account_type,
    },
    REALM_TOKEN_SECONDS,
  );
}

export function authAnswer(ctx: RealmContext, user: UserRow) {
  const member = loadMember(ctx.db, user);
  return { token: issueRealmToken(ctx, member), user: userView(ctx.db, member) };
}

export function channelView(db: Db, member: Member, channel: ChannelRow) {
  return {
    ...channelSettings(channel),
    id: channel.id,
    name: channel.name,
    description: channel.description,
    type: channel.type,
    category_id: channel.category_id,
    position: channel.position,
    nsfw: channel.nsfw,
    slowmode: channel.slowmode,
    effective_permissions: toNumber(channelPermissions(db, member, channel)),
  };
}

/** The channels a member may see, with their effective permissions; a role preview narrows the list. */
export function visibleChannels(db: Db, member: Member) {
  const viewer = previewMember(db, member.user) ?? member;
  return listChannels(db)
    .filter((channel) => hasPermission(channelPermissions(db, viewer, channel), 'VIEW_CHANNELS'))
    .map((channel) => channelView(db, viewer, channel));
}
