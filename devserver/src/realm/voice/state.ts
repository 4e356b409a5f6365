/** One member's place in a voice channel: their own switches, the moderators' and whether they share a screen. */
export interface VoiceSession {
  userId: number;
  channelId: number;
  /** The socket that joined; others of the same user neither speak for nor end this session. */
  socketId: string;
  muted: boolean;
  deafened: boolean;
  serverMuted: boolean;
  serverDeafened: boolean;
  live: boolean;
}

export interface VoiceRoom {
  channelId: number;
  /** Milliseconds; the room starts with its first member and ends with its last. */
  startedAt: number;
  /** In order of joining. */
  members: Map<number, VoiceSession>;
}

/**
 * Who is in which voice channel, in memory: a restart empties every room, and clients rejoin
 * through their reconnect records. A user has at most one session in the whole realm.
 */
export class VoiceState {
  private readonly rooms = new Map<number, VoiceRoom>();
  private readonly sessions = new Map<number, VoiceSession>();
  private readonly serverSwitches = new Map<number, { serverMuted: boolean; serverDeafened: boolean }>();

  sessionOf(userId: number): VoiceSession | undefined {
    return this.sessions.get(userId);
  }

  room(channelId: number): VoiceRoom | undefined {
    return this.rooms.get(channelId);
  }

  allRooms(): VoiceRoom[] {
    return [...this.rooms.values()];
  }

  allSessions(): VoiceSession[] {
    return [...this.sessions.values()];
  }

  isIn(userId: number, channelId: number): boolean {
    return this.sessions.get(userId)?.channelId === channelId;
  }

  /** Puts the session in its channel's room, opening the room when it is the first. Any older session of the user must be removed first. */
  add(session: VoiceSession, now: number): VoiceRoom {
    let room = this.rooms.get(session.channelId);
    if (!room) {
      room = { channelId: session.channelId, startedAt: now, members: new Map() };
      this.rooms.set(session.channelId, room);
    }
    room.members.set(session.userId, session);
    this.sessions.set(session.userId, session);
    return room;
  }

  /** Takes the user out of their room; an empty room is closed. */
  remove(userId: number): VoiceSession | undefined {
    const session = this.sessions.get(userId);
    if (!session) return undefined;
    this.sessions.delete(userId);
    const room = this.rooms.get(session.channelId);
    room?.members.delete(userId);
    if (room && room.members.size === 0) this.rooms.delete(room.channelId);
    return session;
  }

  /** Moderators' switches outlive a session, so leaving and coming back does not lift a server mute. */
  rememberServerSwitches(session: VoiceSession): void {
    if (session.serverMuted || session.serverDeafened) this.serverSwitches.set(session.userId, { serverMuted: session.serverMuted, serverDeafened: session.serverDeafened });
    else this.serverSwitches.delete(session.userId);
  }

  serverSwitchesOf(userId: number): { serverMuted: boolean; serverDeafened: boolean } {
    return this.serverSwitches.get(userId) ?? { serverMuted: false, serverDeafened: false };
  }
}
