import {
  DataPacket,
  DisconnectReason,
  JoinResponse,
  ParticipantInfo_State,
  ParticipantUpdate,
  Room as RoomInfo,
  ServerInfo,
  ServerInfo_Edition,
  SpeakersChanged,
} from '@livekit/protocol';
import { newId } from './ids.js';
import { MEDIA_PROTOCOL_VERSION, MEDIA_SERVER_VERSION, PING_INTERVAL_SECONDS, PING_TIMEOUT_SECONDS } from './options.js';
import type { Participant, RoomHooks } from './participant.js';
import type { PublishedTrack } from './published-track.js';
import { SpeakerTracker } from './speakers.js';

const SPEAKER_INTERVAL_MS = 250;

export function serverInfo(): ServerInfo {
  return new ServerInfo({ edition: ServerInfo_Edition.Standard, version: MEDIA_SERVER_VERSION, protocol: MEDIA_PROTOCOL_VERSION, nodeId: 'wrenhold-local' });
}

/**
 * Participants of one room: who is told what when someone joins, publishes, mutes, sends data
 * or leaves, and who is speaking.
 */
export class Room implements RoomHooks {
  readonly sid = newId('RM');
  readonly createdAt = Date.now();
  readonly participants = new Map<string, Participant>();
  private readonly speakers = new SpeakerTracker();
  private readonly speakerTimer: NodeJS.Timeout;

  constructor(
    readonly name: string,
    private readonly onEmpty: (room: Room) => void,
    private readonly log: (line: string) => void,
  ) {
    this.speakerTimer = setInterval(() => this.reportSpeakers(), SPEAKER_INTERVAL_MS);
    this.speakerTimer.unref();
  }

  info(): RoomInfo {
    return new RoomInfo({ sid: this.sid, name: this.name, numParticipants: this.participants.size, creationTime: BigInt(Math.floor(this.createdAt / 1000)), creationTimeMs: BigInt(this.createdAt), activeRecording: false });
  }

  findByIdentity(identity: string): Participant | undefined {
    return [...this.participants.values()].find((participant) => participant.identity === identity);
  }

  others(participant: Participant): Participant[] {
    return [...this.participants.values()].filter((other) => other !== participant);
  }

  /** Adds a participant that has a signalling socket: it gets the join answer, then its subscriber offer. */
  async join(participant: Participant): Promise<void> {
    this.participants.set(participant.sid, participant);
    participant.state = ParticipantInfo_State.JOINED;
    participant.send({
      case: 'join',
      value: new JoinResponse({
        room: this.info(),
        participant: participant.info(),
        otherParticipants: this.others(participant).map((other) => other.info()),
        serverVersion: MEDIA_SERVER_VERSION,
        serverInfo: serverInfo(),
        subscriberPrimary: true,
        pingInterval: PING_INTERVAL_SECONDS,
        pingTimeout: PING_TIMEOUT_SECONDS,
        iceServers: [],
      }),
    });
    this.broadcastUpdate(participant);
    await participant.startSubscriber();
    if (participant.autoSubscribe) {
      for (const other of this.others(participant)) for (const track of other.published.values()) participant.subscribe(track, other);
    }
    this.log(`${participant.identity} joined room ${this.name}`);
  }

  /** Adds a participant that only publishes (the WHIP ingress). */
  admitPublisherOnly(participant: Participant): void {
    this.participants.set(participant.sid, participant);
    participant.state = ParticipantInfo_State.ACTIVE;
    this.broadcastUpdate(participant);
    this.log(`ingress ${participant.identity} joined room ${this.name}`);
  }

  /** Tells everyone else about a participant's new state. */
  broadcastUpdate(participant: Participant): void {
    const info = participant.info();
    for (const other of this.others(participant)) other.send({ case: 'update', value: new ParticipantUpdate({ participants: [info] }) });
  }

  trackReady(owner: Participant, track: PublishedTrack): void {
    if (owner.state !== ParticipantInfo_State.ACTIVE) owner.state = ParticipantInfo_State.ACTIVE;
    // The others learn of the track before its media reaches them, so they can place it.
    this.broadcastUpdate(owner);
    for (const other of this.others(owner)) if (other.autoSubscribe) other.subscribe(track, owner);
  }

  trackGone(owner: Participant, track: PublishedTrack): void {
    for (const other of this.others(owner)) other.unsubscribe(track);
    this.broadcastUpdate(owner);
  }

  setMuted(participant: Participant, trackSid: string, muted: boolean): void {
    if (participant.setMuted(trackSid, muted)) this.broadcastUpdate(participant);
  }

  setSubscribed(participant: Participant, trackSids: string[], subscribe: boolean): void {
    for (const sid of trackSids) {
      for (const owner of this.others(participant)) {
        const track = owner.published.get(sid);
        if (!track) continue;
        if (subscribe) participant.subscribe(track, owner);
        else participant.unsubscribe(track);
      }
    }
  }

  dataReceived(sender: Participant, packet: DataPacket, reliable: boolean): void {
    if (!sender.claims.video.canPublishData || packet.value.case === 'speaker') return;
    // Whatever the client claims, a packet carries the identity of its real sender.
    packet.participantIdentity = sender.identity;
    packet.participantSid = sender.sid;
    const destinations = new Set(packet.destinationIdentities);
    if (packet.value.case === 'user') {
      const user = packet.value.value;
      user.participantIdentity = sender.identity;
      user.participantSid = sender.sid;
      for (const identity of user.destinationIdentities) destinations.add(identity);
      for (const sid of user.destinationSids) {
        const target = this.participants.get(sid);
        if (target) destinations.add(target.identity);
      }
    }
    const bytes = packet.toBinary();
    for (const other of this.others(sender)) {
      if (destinations.size > 0 && !destinations.has(other.identity)) continue;
      if (!other.claims.video.canSubscribe) continue;
      other.deliverData(bytes, reliable);
    }
  }

  failed(participant: Participant, reason: string): void {
    this.log(`${participant.identity}: ${reason}`);
    void this.remove(participant, DisconnectReason.STATE_MISMATCH);
  }

  /** Removes a participant and tells the others; closes its connections. */
  async remove(participant: Participant, reason: DisconnectReason): Promise<void> {
    if (this.participants.get(participant.sid) !== participant) return;
    this.participants.delete(participant.sid);
    this.speakers.forget(participant.sid);
    for (const track of participant.published.values()) for (const other of this.others(participant)) other.unsubscribe(track);
    for (const other of this.participants.values()) {
      for (const trackSid of [...other.subscriptions.keys()]) {
        const track = [...this.participants.values()].flatMap((owner) => [...owner.published.values()]).find((candidate) => candidate.sid === trackSid);
        if (!track) other.subscriptions.delete(trackSid);
      }
    }
    participant.state = ParticipantInfo_State.DISCONNECTED;
    participant.touch();
    const info = participant.info();
    info.disconnectReason = reason;
    for (const other of this.participants.values()) other.send({ case: 'update', value: new ParticipantUpdate({ participants: [info] }) });
    await participant.close();
    this.log(`${participant.identity} left room ${this.name} (${DisconnectReason[reason]})`);
    if (this.participants.size === 0) this.close();
  }

  close(): void {
    clearInterval(this.speakerTimer);
    this.onEmpty(this);
  }

  private reportSpeakers(): void {
    const now = Date.now();
    const samples = [...this.participants.values()].map((participant) => {
      let best = { level: 127, at: 0 };
      for (const track of participant.published.values()) {
        if (track.info.type !== 0 || track.info.muted) continue;
        if (track.lastAudioLevel.level < best.level) best = track.lastAudioLevel;
      }
      return { sid: participant.sid, ...best };
    });
    const changes = this.speakers.update(samples, now);
    if (changes.length === 0) return;
    const message = new SpeakersChanged({ speakers: changes });
    for (const participant of this.participants.values()) participant.send({ case: 'speakersChanged', value: message });
  }
}
