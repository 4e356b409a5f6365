import type { Socket } from 'socket.io';
import { canInChannel, loadMember, Member } from './access.js';
import type { RealmContext } from './context.js';
import { findChannel, listCategories } from './store/channels.js';
import { findUserById } from './store/users.js';
import { visibleChannels } from './views.js';
import { voiceOf } from './voice/index.js';

function connectedSockets(ctx: RealmContext): Socket[] {
  return ctx.io ? [...ctx.io.sockets.sockets.values()] : [];
}

/** Loads each connected user once per broadcast; users who left or were banned meanwhile are skipped. */
function membersBySocket(ctx: RealmContext): { socket: Socket; member: Member }[] {
  const cache = new Map<number, Member | null>();
  const result: { socket: Socket; member: Member }[] = [];
  for (const socket of connectedSockets(ctx)) {
    const userId = socket.data.userId as number;
    if (!cache.has(userId)) {
      const user = findUserById(ctx.db, userId);
      cache.set(userId, user && user.left_at === null && !user.banned ? loadMember(ctx.db, user) : null);
    }
    const member = cache.get(userId);
    if (member) result.push({ socket, member });
  }
  return result;
}

export function onlineUsers(ctx: RealmContext) {
  const seen = new Map<number, object>();
  for (const { member } of membersBySocket(ctx)) {
    const user = member.user;
    if (user.status === 'invisible' || seen.has(user.id)) continue;
    seen.set(user.id, { id: user.id, username: user.username, display_name: user.display_name, avatar: user.avatar, status: user.status });
  }
  return [...seen.values()];
}

export function notifyPresence(ctx: RealmContext): void {
  ctx.io?.emit('presence:update', onlineUsers(ctx));
}

/** Sends an event to every connected member who can see the channel (and so its messages), but `exceptUserId`. */
export function emitToChannelViewers(ctx: RealmContext, channelId: number, event: string, payload: unknown, exceptUserId?: number): void {
  const channel = findChannel(ctx.db, channelId);
  if (!channel) return;
  for (const { socket, member } of membersBySocket(ctx)) {
    if (member.user.id === exceptUserId) continue;
    if (canInChannel(ctx.db, member, channel, 'READ_CHAT_HISTORY')) socket.emit(event, payload);
  }
}

/** Each member gets the channel list as they may see it. */
export function broadcastChannelLists(ctx: RealmContext): void {
  const categories = listCategories(ctx.db);
  for (const { socket, member } of membersBySocket(ctx)) {
    socket.emit('channel:list', visibleChannels(ctx.db, member));
    socket.emit('category:list', categories);
  }
}

export function notifyPermissionsChanged(ctx: RealmContext): void {
  ctx.io?.emit('permissions:changed');
  broadcastChannelLists(ctx);
  // Whoever may no longer be in a voice channel leaves it now rather than at the next sweep.
  voiceOf(ctx).sweep();
}

export function disconnectUser(ctx: RealmContext, userId: number, kickedMessage?: string): void {
  for (const socket of connectedSockets(ctx)) {
    if (socket.data.userId !== userId) continue;
    if (kickedMessage) socket.emit('server:kicked', { removeServer: true, message: kickedMessage });
    socket.disconnect(true);
  }
}
