import { DisconnectReason, LeaveRequest, LeaveRequest_Action } from '@livekit/protocol';
import { MAX_TOKEN_LIFETIME_SECONDS, type MediaTokenClaims } from './grants.js';
import type { Participant } from './participant.js';
import type { Room } from './room.js';
import type { RoomRegistry } from './rooms.js';
import type { WhipIngress } from './whip.js';

/** What the realm takes back: every grant of these identities issued until now, and these grants (stream keys) for good. */
export interface Revocation {
  identities: string[];
  grantIds: string[];
}

/** One identity leaving one room at a moment the realm chose (milliseconds). */
export interface RoomDeparture {
  room: string;
  identity: string;
  leftAt: number;
}

const departureKey = (room: string, identity: string) => `${room}\n${identity}`;

/**
 * Grants the realm has taken back before they expire: a banned or kicked member's tokens, a
 * released ingress's stream key. An identity is refused for grants issued up to its revocation,
 * so a member who is let back in later gets fresh tokens that work; a grant id is refused
 * outright. Entries stay no longer than any grant can live, after which expiry refuses anyway.
 */
export class RevocationList {
  private readonly identities = new Map<string, { revokedAt: number; keepUntil: number }>();
  private readonly grants = new Map<string, number>();
  /** Room and identity -> the departure time and how long to keep the entry. */
  private readonly departures = new Map<string, { leftAt: number; keepUntil: number }>();

  constructor(private readonly now: () => number = () => Date.now()) {}

  add(revocation: Revocation): void {
    this.sweep();
    const now = this.now();
    const keepUntil = now + MAX_TOKEN_LIFETIME_SECONDS * 1000;
    for (const identity of revocation.identities) this.identities.set(identity, { revokedAt: now, keepUntil });
    for (const grantId of revocation.grantIds) this.grants.set(grantId, keepUntil);
  }

  /**
   * A member who left a room (or was moved out of it) may not come back with a grant made before
   * leaving; a grant made since, after joining again, works.
   */
  addDeparture(departure: RoomDeparture): void {
    this.sweep();
    const keepUntil = this.now() + MAX_TOKEN_LIFETIME_SECONDS * 1000;
    this.departures.set(departureKey(departure.room, departure.identity), { leftAt: departure.leftAt, keepUntil });
  }

  refuses(claims: MediaTokenClaims): boolean {
    if (claims.ingressId !== undefined && this.grants.has(claims.ingressId)) return true;
    const departure = this.departures.get(departureKey(claims.video.room, claims.identity));
    if (departure && (claims.issuedAtMs === undefined || claims.issuedAtMs < departure.leftAt)) return true;
    const identity = this.identities.get(claims.identity);
    return identity !== undefined && (claims.issuedAtMs === undefined || claims.issuedAtMs <= identity.revokedAt);
  }

  private sweep(): void {
    const now = this.now();
    for (const [identity, entry] of this.identities) if (entry.keepUntil <= now) this.identities.delete(identity);
    for (const [grantId, keepUntil] of this.grants) if (keepUntil <= now) this.grants.delete(grantId);
    for (const [key, entry] of this.departures) if (entry.keepUntil <= now) this.departures.delete(key);
  }
}

/** Ends every session that rests on a revoked grant: room participants of the identities, and WHIP publishers of the grants. */
export async function endRevokedSessions(revocation: Revocation, rooms: RoomRegistry, whip: WhipIngress, list: RevocationList): Promise<void> {
  for (const session of whip.list()) {
    if (list.refuses(session.participant.claims)) await whip.remove(session.resourceId);
  }
  for (const room of rooms.all()) {
    for (const participant of [...room.participants.values()]) {
      if (!revocation.identities.includes(participant.identity) || !list.refuses(participant.claims)) continue;
      await endParticipant(room, participant);
    }
  }
}

/** Ends a room session that rests on a grant made before its identity left the room; a newer session stays. */
export async function endDepartedSession(departure: RoomDeparture, rooms: RoomRegistry, list: RevocationList): Promise<boolean> {
  list.addDeparture(departure);
  const room = rooms.get(departure.room);
  const participant = room?.findByIdentity(departure.identity);
  if (!room || !participant || !list.refuses(participant.claims)) return false;
  await endParticipant(room, participant);
  return true;
}

async function endParticipant(room: Room, participant: Participant): Promise<void> {
  participant.send({ case: 'leave', value: new LeaveRequest({ canReconnect: false, reason: DisconnectReason.PARTICIPANT_REMOVED, action: LeaveRequest_Action.DISCONNECT }) });
  participant.link?.close(1000, 'access revoked');
  participant.link = null;
  await room.remove(participant, DisconnectReason.PARTICIPANT_REMOVED);
}
