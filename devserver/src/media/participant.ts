import {
  DataPacket,
  ParticipantInfo,
  ParticipantInfo_Kind,
  ParticipantInfo_State,
  ParticipantPermission,
  SessionDescription,
  SignalTarget,
  TrackInfo,
  TrackSubscribed,
  TrackUnpublishedResponse,
} from '@livekit/protocol';
import { RTCPeerConnection, type RTCRtpTransceiver, type MediaStreamTrack } from 'werift';
import type { MediaTokenClaims } from './grants.js';
import { newId } from './ids.js';
import { keepLoopbackCandidates } from './loopback.js';
import { loopbackPeerConfig } from './peer-config.js';
import { PublishedTrack } from './published-track.js';
import { mediaSections, sends } from './sdp-sections.js';
import type { SignalLink } from './signal-link.js';
import { SubscriberConnection } from './subscriber-connection.js';
import { addRemoteCandidate, trickleLocalCandidates } from './trickle.js';

/** What a participant asks of its room. */
export interface RoomHooks {
  trackReady(owner: Participant, track: PublishedTrack): void;
  trackGone(owner: Participant, track: PublishedTrack): void;
  dataReceived(sender: Participant, packet: DataPacket, reliable: boolean): void;
  failed(participant: Participant, reason: string): void;
}

const TRACK_SOURCE_NAMES: Record<number, string> = { 1: 'camera', 2: 'microphone', 3: 'screen_share', 4: 'screen_share_audio' };

/**
 * One member of a room: its two peer connections (the publisher one offered by the client, the
 * subscriber one offered by the server), the tracks it publishes and the ones it receives.
 */
export class Participant {
  readonly sid = newId('PA');
  readonly joinedAt = Date.now();
  state = ParticipantInfo_State.JOINING;
  version = 1;
  link: SignalLink | null = null;
  departureTimer: NodeJS.Timeout | null = null;
  lastSeen = Date.now();
  readonly published = new Map<string, PublishedTrack>();
  /** Track sid -> the transceiver that carries it to this participant. */
  readonly subscriptions = new Map<string, RTCRtpTransceiver>();
  readonly dataCounters = { received: 0, delivered: 0 };
  autoSubscribe = true;

  private publisher: RTCPeerConnection | null = null;
  private subscriber: SubscriberConnection | null = null;
  private readonly pendingByCid = new Map<string, TrackInfo>();
  private readonly cidByMid = new Map<string, string>();
  private closed = false;

  constructor(
    readonly claims: MediaTokenClaims,
    private readonly hooks: RoomHooks,
    private readonly trackLimit: number,
    readonly kind: ParticipantInfo_Kind = ParticipantInfo_Kind.STANDARD,
  ) {}

  get identity(): string {
    return this.claims.identity;
  }

  get canPublish(): boolean {
    return this.claims.video.canPublish;
  }

  permission(): ParticipantPermission {
    const grant = this.claims.video;
    return new ParticipantPermission({
      canSubscribe: grant.canSubscribe,
      canPublish: grant.canPublish,
      canPublishData: grant.canPublishData,
      canPublishSources: [],
      canUpdateMetadata: false,
    });
  }

  info(): ParticipantInfo {
    const tracks = [...this.published.values()].filter((track) => track.isReceiving).map((track) => track.info);
    return new ParticipantInfo({
      sid: this.sid,
      identity: this.identity,
      name: this.claims.name,
      metadata: this.claims.metadata,
      state: this.state,
      tracks,
      joinedAt: BigInt(Math.floor(this.joinedAt / 1000)),
      joinedAtMs: BigInt(this.joinedAt),
      version: this.version,
      permission: this.permission(),
      isPublisher: tracks.length > 0,
      kind: this.kind,
    });
  }

  /** Marks a change that the others must see; clients drop updates whose version is not newer. */
  touch(): void {
    this.version += 1;
  }

  send(message: ParticipantSignal): void {
    this.link?.send(message);
  }

  // ---- subscriber connection (server offers) ----

  /** Opens the subscriber connection with its data channels and offers it. */
  async startSubscriber(): Promise<void> {
    this.subscriber = new SubscriberConnection((message) => this.send(message), (reason) => this.hooks.failed(this, reason));
    await this.subscriber.negotiate();
  }

  subscribe(track: PublishedTrack, owner: Participant): void {
    if (!this.subscriber || this.subscriptions.has(track.sid) || !this.claims.video.canSubscribe) return;
    const transceiver = this.subscriber.addTrack(track.info.type === 0 ? 'audio' : 'video', owner.sid, track.sid, track.codecMimeType);
    this.subscriptions.set(track.sid, transceiver);
    const first = track.subscriberSids().length === 0;
    track.addSink(this.sid, transceiver.sender);
    // The publisher learns that someone receives its track.
    if (first) owner.send({ case: 'trackSubscribed', value: new TrackSubscribed({ trackSid: track.sid }) });
  }

  unsubscribe(track: PublishedTrack): void {
    const transceiver = this.subscriptions.get(track.sid);
    if (!transceiver) return;
    this.subscriptions.delete(track.sid);
    track.removeSink(this.sid);
    if (!this.closed) this.subscriber?.removeTrack(transceiver);
  }

  /** After a resume: an offer sent while the socket was down never arrived, so it goes again. */
  resendSubscriberOffer(): void {
    this.subscriber?.resendOffer();
  }

  /** Sends a data packet to this participant on its reliable or lossy channel. */
  deliverData(bytes: Uint8Array, reliable: boolean): void {
    if (this.subscriber?.deliver(bytes, reliable)) this.dataCounters.delivered += 1;
  }

  // ---- publisher connection (client offers) ----

  private ensurePublisher(): RTCPeerConnection {
    if (this.publisher) return this.publisher;
    const pc = new RTCPeerConnection(loopbackPeerConfig());
    this.publisher = pc;
    trickleLocalCandidates(pc, SignalTarget.PUBLISHER, (message) => this.send(message));
    pc.onRemoteTransceiverAdded.subscribe((transceiver) => {
      transceiver.onTrack.subscribe((track) => this.bindIncomingTrack(track, transceiver));
    });
    pc.onDataChannel.subscribe((channel) => {
      const reliable = channel.label === '_reliable';
      if (channel.label !== '_reliable' && channel.label !== '_lossy') return;
      channel.onMessage.subscribe((data) => {
        if (typeof data === 'string') return;
        let packet: DataPacket;
        try {
          packet = DataPacket.fromBinary(new Uint8Array(data));
        } catch {
          return;
        }
        this.dataCounters.received += 1;
        this.hooks.dataReceived(this, packet, reliable);
      });
    });
    return pc;
  }

  private async answerPublisher(offer: SessionDescription): Promise<void> {
    const sdp = await this.answerOffer(offer.sdp, false);
    this.send({ case: 'answer', value: new SessionDescription({ type: 'answer', sdp, id: offer.id }) });
  }

  /**
   * Answers an offer for the publisher connection. With `complete` the answer waits for the
   * local candidates and carries them (WHIP has no trickle from the server).
   */
  async answerOffer(offerSdp: string, complete: boolean): Promise<string> {
    const pc = this.ensurePublisher();
    const sdp = keepLoopbackCandidates(offerSdp);
    const sections = mediaSections(sdp);
    for (const section of sections) if (section.trackId && sends(section)) this.cidByMid.set(section.mid, section.trackId);
    for (const section of sections) if (!section.trackId && sends(section)) this.cidByMid.set(section.mid, `mid-${section.mid}`);
    await pc.setRemoteDescription({ type: 'offer', sdp });
    const answer = await pc.createAnswer();
    await pc.setLocalDescription(answer);
    if (complete) await waitForGathering(pc);
    // A section that stopped sending is an unpublished track.
    for (const section of sections) {
      if (sends(section)) continue;
      const track = [...this.published.values()].find((candidate) => candidate.info.mid === section.mid);
      if (track) this.unpublish(track);
      this.cidByMid.delete(section.mid);
    }
    return pc.localDescription!.sdp;
  }

  /** Calls back once when the publisher connection fails or closes. */
  onTransportClosed(callback: () => void): void {
    const pc = this.ensurePublisher();
    let called = false;
    pc.connectionStateChange.subscribe((state) => {
      if (called || (state !== 'failed' && state !== 'closed')) return;
      called = true;
      callback();
    });
  }

  private bindIncomingTrack(track: MediaStreamTrack, transceiver: RTCRtpTransceiver): void {
    const mid = transceiver.mid ?? '';
    const existing = [...this.published.values()].find((candidate) => candidate.info.mid === mid);
    if (existing) {
      // Another simulcast layer of a published track.
      existing.addSource(track, transceiver.receiver);
      return;
    }
    const cid = this.cidByMid.get(mid);
    const info = cid ? this.pendingByCid.get(cid) : undefined;
    if (!info || !cid) return;
    this.pendingByCid.delete(cid);
    info.mid = mid;
    const codec = transceiver.codecs[0];
    if (codec) info.mimeType = codec.mimeType.toLowerCase();
    const published = new PublishedTrack(info, this.sid);
    published.addSource(track, transceiver.receiver);
    this.published.set(info.sid, published);
    this.touch();
    this.hooks.trackReady(this, published);
  }

  /** Announces a track from the client; media for it arrives with the next publisher offer. */
  addTrack(request: { cid: string; name: string; type: number; source: number; muted: boolean; width: number; height: number; stream: string; disableDtx: boolean; stereo: boolean }): TrackInfo | string {
    if (!this.canPublish) return 'no permission to publish';
    const allowed = this.claims.video.canPublishSources;
    const sourceName = TRACK_SOURCE_NAMES[request.source];
    if (allowed.length > 0 && (!sourceName || !allowed.includes(sourceName))) return `no permission to publish ${sourceName ?? 'this source'}`;
    if (request.type !== 0 && request.type !== 1) return 'only audio and video tracks';
    if (this.published.size + this.pendingByCid.size >= this.trackLimit) return 'track limit reached';
    const existing = this.pendingByCid.get(request.cid);
    if (existing) return existing;
    const info = new TrackInfo({
      sid: newId('TR'),
      type: request.type,
      name: request.name,
      source: request.source,
      muted: request.muted,
      width: request.width,
      height: request.height,
      stream: request.stream,
      disableDtx: request.disableDtx,
      stereo: request.stereo,
      mimeType: request.type === 0 ? 'audio/opus' : 'video/vp8',
    });
    this.pendingByCid.set(request.cid, info);
    return info;
  }

  setMuted(trackSid: string, muted: boolean): boolean {
    const track = this.published.get(trackSid);
    if (!track || track.info.muted === muted) return false;
    track.info.muted = muted;
    this.touch();
    return true;
  }

  unpublish(track: PublishedTrack): void {
    if (!this.published.delete(track.sid)) return;
    this.touch();
    this.hooks.trackGone(this, track);
    track.stop();
    this.send({ case: 'trackUnpublished', value: new TrackUnpublishedResponse({ trackSid: track.sid }) });
  }

  // ---- signalling ----

  async handleSignal(message: ParticipantRequest): Promise<void> {
    switch (message.case) {
      case 'offer':
        await this.answerPublisher(message.value);
        return;
      case 'answer':
        if (!this.subscriber) throw new Error('answer without an offer');
        await this.subscriber.acceptAnswer(message.value);
        return;
      case 'trickle': {
        const pc = message.value.target === SignalTarget.SUBSCRIBER ? this.subscriber?.pc : this.ensurePublisher();
        if (pc) await addRemoteCandidate(pc, message.value);
        return;
      }
      default:
        throw new Error(`unexpected ${message.case}`);
    }
  }

  connectionStates(): { publisher: string; subscriber: string } {
    return { publisher: this.publisher?.connectionState ?? 'none', subscriber: this.subscriber?.pc.connectionState ?? 'none' };
  }

  async close(): Promise<void> {
    if (this.closed) return;
    this.closed = true;
    if (this.departureTimer) clearTimeout(this.departureTimer);
    for (const track of this.published.values()) track.stop();
    await Promise.allSettled([this.publisher?.close(), this.subscriber?.close()]);
  }
}

const GATHERING_DEADLINE_MS = 3000;

async function waitForGathering(pc: RTCPeerConnection): Promise<void> {
  if (pc.iceGatheringState === 'complete') return;
  await new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, GATHERING_DEADLINE_MS);
    pc.iceGatheringStateChange.subscribe((state) => {
      if (state !== 'complete') return;
      clearTimeout(timer);
      resolve();
    });
  });
}

type SignalResponseMessage = import('@livekit/protocol').SignalResponse['message'];
type SignalRequestMessage = import('@livekit/protocol').SignalRequest['message'];
export type ParticipantSignal = SignalResponseMessage;
export type ParticipantRequest = SignalRequestMessage;
