import { ParticipantInfo_Kind, TrackSource, TrackType } from '@livekit/protocol';
import type { MediaTokenClaims } from './grants.js';
import { newId } from './ids.js';
import { Participant } from './participant.js';
import type { RoomRegistry } from './rooms.js';
import { mediaSections, sends } from './sdp-sections.js';

export interface IngressSession {
  resourceId: string;
  ingressId: string;
  roomName: string;
  participant: Participant;
}

export type WhipResult = { ok: true; session: IngressSession; answer: string } | { ok: false; status: number; reason: string };

/**
 * WHIP ingress: a publisher posts an SDP offer and gets the answer; it then appears in the room
 * as a participant that only publishes, its video a screen share and its audio the share's audio.
 */
export class WhipIngress {
  private readonly sessions = new Map<string, IngressSession>();

  constructor(
    private readonly rooms: RoomRegistry,
    private readonly log: (line: string) => void,
  ) {}

  list(): IngressSession[] {
    return [...this.sessions.values()];
  }

  async publish(claims: MediaTokenClaims, offer: string): Promise<WhipResult> {
    if (!claims.ingressId) return { ok: false, status: 403, reason: 'not a stream key' };
    if (!claims.video.canPublish) return { ok: false, status: 403, reason: 'no permission to publish' };
    const sending = mediaSections(offer).filter(sends);
    if (sending.length === 0) return { ok: false, status: 400, reason: 'the offer sends no media' };
    // One live publisher per ingress: a new offer replaces the old one.
    for (const existing of this.list()) if (existing.ingressId === claims.ingressId) await this.remove(existing.resourceId);
    const admission = this.rooms.admits(claims.video.room, claims.identity);
    if (!admission.ok) return admission;
    const room = this.rooms.open(claims.video.room);
    const participant = new Participant(claims, room, this.rooms.limits.tracksPerParticipant, ParticipantInfo_Kind.INGRESS);
    for (const section of sending) {
      const video = section.kind === 'video';
      const result = participant.addTrack({
        cid: section.trackId ?? `mid-${section.mid}`,
        name: video ? 'wrenhold:screen-share-video' : 'wrenhold:screen-share-audio:app',
        type: video ? TrackType.VIDEO : TrackType.AUDIO,
        source: video ? TrackSource.SCREEN_SHARE : TrackSource.SCREEN_SHARE_AUDIO,
        muted: false,
        width: 0,
        height: 0,
        stream: 'screen_share',
        disableDtx: true,
        stereo: !video,
      });
      if (typeof result === 'string') return { ok: false, status: 403, reason: result };
    }
    room.admitPublisherOnly(participant);
    try {
      const answer = await participant.answerOffer(offer, true);
      const session = { resourceId: newId('IN'), ingressId: claims.ingressId, roomName: room.name, participant };
      this.sessions.set(session.resourceId, session);
      participant.onTransportClosed(() => void this.remove(session.resourceId));
      this.log(`WHIP publisher ${claims.identity} in room ${room.name}`);
      return { ok: true, session, answer };
    } catch (error) {
      await room.remove(participant, 0);
      return { ok: false, status: 400, reason: `could not answer the offer: ${(error as Error).message}` };
    }
  }

  async remove(resourceId: string): Promise<boolean> {
    const session = this.sessions.get(resourceId);
    if (!session) return false;
    this.sessions.delete(resourceId);
    const room = this.rooms.get(session.roomName);
    if (room) await room.remove(session.participant, 0);
    else await session.participant.close();
    return true;
  }

  async removeIngress(ingressId: string): Promise<boolean> {
    const sessions = this.list().filter((session) => session.ingressId === ingressId);
    for (const session of sessions) await this.remove(session.resourceId);
    return sessions.length > 0;
  }
}
