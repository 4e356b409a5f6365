import { canInChannel, loadMember, type Member } from '../access.js';
import type { RealmContext } from '../context.js';
import { assertOutranks } from '../hierarchy.js';
import type { PermissionName } from '../permissions.js';
import { SocketRefusal } from '../socket/handler.js';
import { type ChannelRow, channelSettings, findChannel } from '../store/channels.js';
import { findUserById } from '../store/users.js';

/** The client matches this text (ignoring case) to open its voice-permission dialog. */
export const CONNECT_REFUSAL = 'Missing permission: connect_to_voice';
export const NOT_FOUND = 'Channel not found';

const refuse = (message: string): never => {
  throw new SocketRefusal(message);
};

/** A voice channel the member can see; anything else answers as if it did not exist. */
export function visibleVoiceChannel(ctx: RealmContext, member: Member, channelId: number): ChannelRow {
  const channel = findChannel(ctx.db, channelId);
  if (!channel || channel.type !== 'voice' || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) return refuse(NOT_FOUND);
  return channel;
}

export const mayConnect = (ctx: RealmContext, member: Member, channel: ChannelRow) => canInChannel(ctx.db, member, channel, 'CONNECT_TO_VOICE');

export function requireVoiceRight(ctx: RealmContext, member: Member, channel: ChannelRow, right: PermissionName): void {
  if (!canInChannel(ctx.db, member, channel, right)) refuse(`Missing permission: ${right}`);
}

/** Zero means no limit. */
export function userLimitOf(channel: ChannelRow): number {
  const limit = Number(channelSettings(channel).userLimit);
  return Number.isInteger(limit) && limit > 0 ? limit : 0;
}

/** A current member by id, or null once they left, were banned or never existed. */
export function currentMember(ctx: RealmContext, userId: number): Member | null {
  const user = findUserById(ctx.db, userId);
  return user && user.left_at === null && !user.banned ? loadMember(ctx.db, user) : null;
}

/**
 * Moderators act on members ranked below them only, as with kick and ban; not on themselves
 * either, or a moderator muted by a higher one could lift it.
 */
export function requireOutranks(ctx: RealmContext, actor: Member, targetUserId: number): Member {
  if (targetUserId === actor.user.id) refuse('You cannot do this to yourself');
  const target = currentMember(ctx, targetUserId);
  if (!target) return refuse('User is not in this voice channel');
  assertOutranks(ctx.db, actor, target.user);
  return target;
}
