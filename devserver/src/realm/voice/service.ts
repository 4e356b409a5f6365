import type { Socket } from 'socket.io';
import { canInChannel, type Member } from '../access.js';
import type { RealmContext } from '../context.js';
import { closeVoiceMediaSession } from '../routes/media.js';
import { SocketRefusal } from '../socket/handler.js';
import { findChannel } from '../store/channels.js';
import { emitToChannelViewers, emitToRoom, emitToSession, socketOf } from './broadcast.js';
import { GraceTimers } from './grace.js';
import { CONNECT_REFUSAL, currentMember, mayConnect, NOT_FOUND, requireOutranks, requireVoiceRight, userLimitOf, visibleVoiceChannel } from './rights.js';
import { type VoiceSession, VoiceState } from './state.js';
import { liveUserIdsOf, roomSnapshot, usersOf, voiceUser } from './view.js';

export type RemovalReason = 'replaced' | 'moved' | 'disconnected' | 'kicked' | 'banned';

const REPLACED_MESSAGE = 'You connected to voice from another client.';
const DISCONNECTED_MESSAGE = 'You were disconnected from voice by a moderator.';
/** Rights and channels are checked again this often, since role and channel changes have no voice hook. */
const SWEEP_INTERVAL_MS = 2000;

const refuse = (message: string): never => {
  throw new SocketRefusal(message);
};

export interface JoinInput {
  channelId: number;
  muted: boolean;
  deafened: boolean;
}

export interface ModStateInput {
  channelId: number;
  userId: number;
  muted?: boolean;
  deafened?: boolean;
}

/** The realm's voice channels: who is in them, the events that tell clients, and the rules for entering and being removed. */
export class VoiceService {
  readonly state = new VoiceState();
  private readonly grace: GraceTimers;
  private readonly sweepTimer: NodeJS.Timeout;

  constructor(
    private readonly ctx: RealmContext,
    graceMs: number,
  ) {
    this.grace = new GraceTimers(graceMs);
    this.sweepTimer = setInterval(() => this.sweep(), SWEEP_INTERVAL_MS);
    this.sweepTimer.unref();
  }

  stop(): void {
    clearInterval(this.sweepTimer);
  }

  join(member: Member, socket: Socket, input: JoinInput) {
    const channel = visibleVoiceChannel(this.ctx, member, input.channelId);
    if (!mayConnect(this.ctx, member, channel)) refuse(CONNECT_REFUSAL);
    const userId = member.user.id;
    const existing = this.state.sessionOf(userId);
    if (existing?.channelId === channel.id) return this.resume(existing, socket, input);
    const limit = userLimitOf(channel);
    if (limit > 0 && (this.state.room(channel.id)?.members.size ?? 0) >= limit) refuse('Channel is full');
    if (existing) {
      if (existing.socketId !== socket.id) this.tellRemoved(existing, 'replaced', REPLACED_MESSAGE);
      this.depart(userId);
    }
    const session: VoiceSession = { userId, channelId: channel.id, socketId: socket.id, muted: input.muted, deafened: input.deafened, live: false, ...this.state.serverSwitchesOf(userId) };
    const room = this.state.add(session, Date.now());
    emitToRoom(this.ctx, room, 'voice:user-joined', { channelId: channel.id, user: voiceUser(this.ctx, session) }, userId);
    this.announce(channel.id);
    return this.welcome(socket, session);
  }

  /** The same channel again: a client back within its grace period, or the user's newer client taking the session over. */
  private resume(session: VoiceSession, socket: Socket, input: JoinInput) {
    this.grace.clear(session.userId);
    if (session.socketId !== socket.id) {
      this.tellRemoved(session, 'replaced', REPLACED_MESSAGE);
      session.socketId = socket.id;
      // The screen share was the earlier client's; the one coming in starts without it.
      if (session.live) {
        session.live = false;
        this.announceLive(session.channelId);
      }
    }
    const changed = session.muted !== input.muted || session.deafened !== input.deafened;
    session.muted = input.muted;
    session.deafened = input.deafened;
    if (changed) this.stateChanged(session, session.userId);
    return this.welcome(socket, session);
  }

  private welcome(socket: Socket, session: VoiceSession) {
    const room = this.state.room(session.channelId);
    const payload = { ok: true, ...this.sessionView(session), startedAt: room?.startedAt ?? Date.now() };
    socket.emit('voice:join:ok', payload);
    return payload;
  }

  private sessionView(session: VoiceSession) {
    const room = this.state.room(session.channelId);
    return { channelId: session.channelId, users: usersOf(this.ctx, room), you: voiceUser(this.ctx, session), liveUserIds: liveUserIdsOf(room) };
  }

  leave(member: Member, socket: Socket, channelId: number) {
    const session = this.state.sessionOf(member.user.id);
    // A client that was replaced may still say goodbye; that must not end the newer session.
    if (!session || session.channelId !== channelId) return { ok: true };
    if (session.socketId !== socket.id && socketOf(this.ctx, session.socketId)) return { ok: true };
    this.depart(member.user.id);
    return { ok: true };
  }

  setState(member: Member, socket: Socket, input: { channelId: number; muted?: boolean; deafened?: boolean }) {
    const session = this.ownSession(member, socket, input.channelId);
    session.muted = input.muted ?? session.muted;
    session.deafened = input.deafened ?? session.deafened;
    this.stateChanged(session, session.userId);
    return { ok: true };
  }

  setLive(member: Member, socket: Socket, input: { channelId: number; live: boolean }) {
    const session = this.ownSession(member, socket, input.channelId);
    if (input.live) {
      const channel = findChannel(this.ctx.db, session.channelId);
      if (!channel || !canInChannel(this.ctx.db, member, channel, 'SCREENSHARE')) refuse('Missing permission: SCREENSHARE');
    }
    if (session.live !== input.live) {
      session.live = input.live;
      this.announceLive(session.channelId);
    }
    return { ok: true };
  }

  roomsFor(member: Member) {
    const rooms = [];
    for (const room of this.state.allRooms()) {
      const channel = findChannel(this.ctx.db, room.channelId);
      if (channel && canInChannel(this.ctx.db, member, channel, 'VIEW_CHANNELS')) rooms.push(roomSnapshot(this.ctx, room.channelId, room));
    }
    return { rooms };
  }

  /** A ping keeps nothing alive by itself, but it is a cheap moment to check the sender may still be there. */
  ping(member: Member) {
    this.revalidate(member.user.id);
    return { ok: true };
  }

  modState(actor: Member, input: ModStateInput) {
    const channel = visibleVoiceChannel(this.ctx, actor, input.channelId);
    if (input.muted !== undefined) requireVoiceRight(this.ctx, actor, channel, 'SERVER_MUTE_MEMBERS');
    if (input.deafened !== undefined) requireVoiceRight(this.ctx, actor, channel, 'SERVER_DEAFEN_MEMBERS');
    const session = this.targetIn(channel.id, input.userId);
    requireOutranks(this.ctx, actor, input.userId);
    session.serverMuted = input.muted ?? session.serverMuted;
    session.serverDeafened = input.deafened ?? session.serverDeafened;
    this.state.rememberServerSwitches(session);
    // The target hears of it too: only the server knows a moderator did it.
    this.stateChanged(session);
    return { ok: true };
  }

  move(actor: Member, input: { fromChannelId: number; toChannelId: number; userId: number }) {
    const from = visibleVoiceChannel(this.ctx, actor, input.fromChannelId);
    const to = visibleVoiceChannel(this.ctx, actor, input.toChannelId);
    requireVoiceRight(this.ctx, actor, from, 'MOVE_VOICE_MEMBERS');
    requireVoiceRight(this.ctx, actor, to, 'MOVE_VOICE_MEMBERS');
    const session = this.targetIn(from.id, input.userId);
    const target = requireOutranks(this.ctx, actor, input.userId);
    if (!mayConnect(this.ctx, target, to)) refuse('That member may not connect to the destination channel');
    if (from.id === to.id) return { ok: true };
    const limit = userLimitOf(to);
    if (limit > 0 && (this.state.room(to.id)?.members.size ?? 0) >= limit) refuse('Channel is full');

    this.depart(session.userId);
    // A screen share belongs to the old channel's media room; it does not come along.
    const moved: VoiceSession = { ...session, channelId: to.id, live: false };
    const room = this.state.add(moved, Date.now());
    // A member moved while their client is away gets a new grace period there, not a seat for ever.
    if (!socketOf(this.ctx, moved.socketId)) this.startGrace(moved);
    emitToRoom(this.ctx, room, 'voice:user-joined', { channelId: to.id, user: voiceUser(this.ctx, moved) }, moved.userId);
    emitToSession(this.ctx, moved, 'voice:users', { ...this.sessionView(moved), startedAt: room.startedAt });
    for (const channelId of [from.id, to.id]) {
      const members = this.state.room(channelId);
      emitToRoom(this.ctx, members, 'voice:sync', { channelId, users: usersOf(this.ctx, members), liveUserIds: liveUserIdsOf(members) }, moved.userId);
    }
    this.announce(to.id);
    return { ok: true };
  }

  disconnect(actor: Member, input: { channelId: number; userId: number }) {
    const channel = visibleVoiceChannel(this.ctx, actor, input.channelId);
    requireVoiceRight(this.ctx, actor, channel, 'MOVE_VOICE_MEMBERS');
    this.targetIn(channel.id, input.userId);
    requireOutranks(this.ctx, actor, input.userId);
    this.remove(input.userId, 'disconnected', DISCONNECTED_MESSAGE);
    return { ok: true };
  }

  /** Ends a user's session from the server side (kick, ban, a moderator), telling their client why. */
  remove(userId: number, reason: RemovalReason, message: string): void {
    const session = this.state.sessionOf(userId);
    if (!session) return;
    this.tellRemoved(session, reason, message);
    this.depart(userId);
  }

  /** The voice socket dropped: the member stays listed for the grace period, unless they are no longer a member at all. */
  socketClosed(socket: Socket): void {
    const userId = socket.data.userId as number;
    const session = this.state.sessionOf(userId);
    if (!session || session.socketId !== socket.id) return;
    if (!currentMember(this.ctx, userId)) {
      this.depart(userId);
      return;
    }
    this.startGrace(session);
  }

  private startGrace(session: VoiceSession): void {
    const { userId, socketId } = session;
    this.grace.start(userId, () => {
      if (this.state.sessionOf(userId)?.socketId === socketId) this.depart(userId);
    });
  }

  isIn(userId: number, channelId: number): boolean {
    return this.state.isIn(userId, channelId);
  }

  /** Everyone still in voice who lost the channel or the right to be in it is taken out. */
  sweep(): void {
    for (const session of this.state.allSessions()) this.revalidate(session.userId);
  }

  private revalidate(userId: number): void {
    const session = this.state.sessionOf(userId);
    if (!session) return;
    const member = currentMember(this.ctx, userId);
    if (!member) {
      this.depart(userId);
      return;
    }
    const channel = findChannel(this.ctx.db, session.channelId);
    let error: string | null = null;
    if (!channel || channel.type !== 'voice' || !canInChannel(this.ctx.db, member, channel, 'VIEW_CHANNELS')) error = NOT_FOUND;
    else if (!mayConnect(this.ctx, member, channel)) error = CONNECT_REFUSAL;
    if (error === null) return;
    emitToSession(this.ctx, session, 'voice:join:failed', { channelId: session.channelId, error });
    this.depart(userId);
  }

  private ownSession(member: Member, socket: Socket, channelId: number): VoiceSession {
    const session = this.state.sessionOf(member.user.id);
    if (!session || session.channelId !== channelId || session.socketId !== socket.id) return refuse('Not in this voice channel');
    return session;
  }

  private targetIn(channelId: number, userId: number): VoiceSession {
    const session = this.state.sessionOf(userId);
    if (!session || session.channelId !== channelId) return refuse('User is not in this voice channel');
    return session;
  }

  private tellRemoved(session: VoiceSession, reason: RemovalReason, message: string): void {
    emitToSession(this.ctx, session, 'voice:force-disconnect', { channelId: session.channelId, reason, message });
  }

  /** Takes the user out of their room and tells the room, the channel's viewers and the media server. */
  private depart(userId: number): void {
    this.grace.clear(userId);
    const session = this.state.remove(userId);
    if (!session) return;
    const room = this.state.room(session.channelId);
    emitToRoom(this.ctx, room, 'voice:user-left', { channelId: session.channelId, userId });
    if (session.live) this.announceLive(session.channelId);
    this.announce(session.channelId);
    closeVoiceMediaSession(this.ctx, userId, session.channelId);
  }

  /** `exceptUserId` leaves out the member who changed their own switches: their client already knows. */
  private stateChanged(session: VoiceSession, exceptUserId?: number): void {
    const room = this.state.room(session.channelId);
    const { channelId, userId, muted, deafened, serverMuted, serverDeafened } = session;
    emitToRoom(this.ctx, room, 'voice:user-state', { channelId, userId, muted, deafened, serverMuted, serverDeafened }, exceptUserId);
    emitToChannelViewers(this.ctx, channelId, 'voice:room-sync', roomSnapshot(this.ctx, channelId, room));
  }

  private announce(channelId: number): void {
    const room = this.state.room(channelId);
    emitToChannelViewers(this.ctx, channelId, 'voice:room-count', { channelId, count: room?.members.size ?? 0, startedAt: room?.startedAt ?? null });
    emitToChannelViewers(this.ctx, channelId, 'voice:room-sync', roomSnapshot(this.ctx, channelId, room));
  }

  private announceLive(channelId: number): void {
    emitToChannelViewers(this.ctx, channelId, 'voice:live-sync', { channelId, userIds: liveUserIdsOf(this.state.room(channelId)) });
  }
}
