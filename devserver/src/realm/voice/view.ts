import type { RealmContext } from '../context.js';
import { findUserById } from '../store/users.js';
import type { VoiceRoom, VoiceSession } from './state.js';

/** A voice user as the client shows it; names are read fresh, so a renamed member shows the new one. */
export function voiceUser(ctx: RealmContext, session: VoiceSession) {
  const user = findUserById(ctx.db, session.userId);
  return {
    id: session.userId,
    username: user?.username ?? '',
    display_name: user?.display_name ?? null,
    avatar: user?.avatar ?? null,
    muted: session.muted,
    deafened: session.deafened,
    serverMuted: session.serverMuted,
    serverDeafened: session.serverDeafened,
  };
}

export function usersOf(ctx: RealmContext, room: VoiceRoom | undefined) {
  return room ? [...room.members.values()].map((session) => voiceUser(ctx, session)) : [];
}

export function liveUserIdsOf(room: VoiceRoom | undefined): string[] {
  return room ? [...room.members.values()].filter((session) => session.live).map((session) => String(session.userId)) : [];
}

export function roomSnapshot(ctx: RealmContext, channelId: number, room: VoiceRoom | undefined) {
  return { channelId, users: usersOf(ctx, room), startedAt: room?.startedAt ?? null, liveUserIds: liveUserIdsOf(room) };
}
