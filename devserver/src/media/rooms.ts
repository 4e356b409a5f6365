import type { MediaLimits } from './options.js';
import { Room } from './room.js';

export type Admission = { ok: true } | { ok: false; status: number; reason: string };

/** Every room of the server, created on the first join and dropped when the last one leaves. */
export class RoomRegistry {
  private readonly rooms = new Map<string, Room>();

  constructor(
    readonly limits: MediaLimits,
    private readonly log: (line: string) => void,
  ) {}

  get(name: string): Room | undefined {
    return this.rooms.get(name);
  }

  all(): Room[] {
    return [...this.rooms.values()];
  }

  participantCount(): number {
    let count = 0;
    for (const room of this.rooms.values()) count += room.participants.size;
    return count;
  }

  /** Whether one more participant may enter this room now (a returning identity replaces itself). */
  admits(roomName: string, identity: string): Admission {
    const room = this.rooms.get(roomName);
    const returning = room?.findByIdentity(identity) !== undefined;
    if (returning) return { ok: true };
    if (!room && this.rooms.size >= this.limits.rooms) return { ok: false, status: 503, reason: 'server room limit reached' };
    if (this.participantCount() >= this.limits.participants) return { ok: false, status: 503, reason: 'server participant limit reached' };
    if (room && room.participants.size >= this.limits.participantsPerRoom) return { ok: false, status: 403, reason: 'room is full' };
    return { ok: true };
  }

  open(name: string): Room {
    let room = this.rooms.get(name);
    if (!room) {
      room = new Room(name, (closed) => {
        if (this.rooms.get(closed.name) === closed) this.rooms.delete(closed.name);
      }, this.log);
      this.rooms.set(name, room);
    }
    return room;
  }
}
