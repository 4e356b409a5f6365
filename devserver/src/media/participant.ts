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
  TrickleRequest,
} from '@livekit/protocol';
import { MediaStream, RTCPeerConnection, type RTCDataChannel, type RTCRtpTransceiver, type MediaStreamTrack } from 'werift';
import type { MediaTokenClaims } from './grants.js';
import { newId } from './ids.js';
import { isLoopbackCandidate, keepLoopbackCandidates } from './loopback.js';
import { loopbackPeerConfig } from './peer-config.js';
import { PublishedTrack } from './published-track.js';
import { mediaSections, sends } from './sdp-sections.js';
import type { SignalLink } from './signal-link.js';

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
  private subscriber: RTCPeerConnection | null = null;
  private readonly pendingByCid = new Map<string, TrackInfo>();
  private readonly cidByMid = new Map<string, string>();
  private dataOut: { reliable?: RTCDataChannel; lossy?: RTCDataChannel } = {};
  private subscriberOfferId = 0;
  private subscriberNegotiating = false;
  private subscriberRenegotiate = false;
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
    const pc = new RTCPeerConnection(loopbackPeerConfig());
    this.subscriber = pc;
    this.forwardCandidates(pc, SignalTarget.SUBSCRIBER);
    this.dataOut.reliable = pc.createDataChannel('_reliable', { ordered: true });
    this.dataOut.lossy = pc.createDataChannel('_lossy', { ordered: false, maxRetransmits: 0 });
    await this.negotiateSubscriber();
  }

  subscribe(track: PublishedTrack, owner: Participant): void {
    const pc = this.subscriber;
    if (!pc || this.subscriptions.has(track.sid) || !this.claims.video.canSubscribe) return;
    const kind = track.info.type === 0 ? 'audio' : 'video';
    const transceiver = pc.addTransceiver(kind, { direction: 'sendonly', streams: [new MediaStream({ id: `${owner.sid}|${track.sid}` })] });
    // Clients read the track sid from the media stream track id.
    (transceiver.sender as { trackId: string }).trackId = track.sid;
    transceiver.sender.setStreams([new MediaStream({ id: `${owner.sid}|${track.sid}` })]);
    const mime = track.codecMimeType?.toLowerCase();
    const matching = transceiver.codecs.filter((codec) => codec.mimeType.toLowerCase() === mime);
    if (matching.length > 0) transceiver.codecs = matching;
    this.subscriptions.set(track.sid, transceiver);
    const first = track.subscriberSids().length === 0;
    track.addSink(this.sid, transceiver.sender);
    // The publisher learns that someone receives its track.
    if (first) owner.send({ case: 'trackSubscribed', value: new TrackSubscribed({ trackSid: track.sid }) });
    void this.negotiateSubscriber();
  }

  unsubscribe(track: PublishedTrack): void {
    const transceiver = this.subscriptions.get(track.sid);
    if (!transceiver) return;
    this.subscriptions.delete(track.sid);
    track.removeSink(this.sid);
    if (this.subscriber && !this.closed) {
      this.subscriber.removeTrack(transceiver.sender);
      void this.negotiateSubscriber();
    }
  }

  private async negotiateSubscriber(): Promise<void> {
    const pc = this.subscriber;
    if (!pc || this.closed) return;
    if (this.subscriberNegotiating) {
      this.subscriberRenegotiate = true;
      return;
    }
    this.subscriberNegotiating = true;
    this.subscriberRenegotiate = false;
    try {
      const offer = await pc.createOffer();
      await pc.setLocalDescription(offer);
      this.subscriberOfferId += 1;
      this.send({ case: 'offer', value: new SessionDescription({ type: 'offer', sdp: pc.localDescription!.sdp, id: this.subscriberOfferId }) });
    } catch (error) {
      this.subscriberNegotiating = false;
      this.hooks.failed(this, `subscriber offer failed: ${(error as Error).message}`);
    }
  }

  /** After a resume: an offer sent while the socket was down never arrived, so it goes again. */
  resendSubscriberOffer(): void {
    const description = this.subscriber?.localDescription;
    if (!this.subscriberNegotiating || !description || description.type !== 'offer') return;
    this.send({ case: 'offer', value: new SessionDescription({ type: 'offer', sdp: description.sdp, id: this.subscriberOfferId }) });
  }

  private async acceptSubscriberAnswer(answer: SessionDescription): Promise<void> {
    const pc = this.subscriber;
    if (!pc || !this.subscriberNegotiating) throw new Error('answer without an offer');
    await pc.setRemoteDescription({ type: 'answer', sdp: keepLoopbackCandidates(answer.sdp) });
    this.subscriberNegotiating = false;
    if (this.subscriberRenegotiate) await this.negotiateSubscriber();
  }

  /** Sends a data packet to this participant on its reliable or lossy channel. */
  deliverData(bytes: Uint8Array, reliable: boolean): void {
    const channel = reliable ? this.dataOut.reliable : this.dataOut.lossy;
    if (!channel || channel.readyState !== 'open') return;
    channel.send(Buffer.from(bytes));
    this.dataCounters.delivered += 1;
  }

  // ---- publisher connection (client offers) ----

  private ensurePublisher(): RTCPeerConnection {
    if (this.publisher) return this.publisher;
    const pc = new RTCPeerConnection(loopbackPeerConfig());
    this.publisher = pc;
    this.forwardCandidates(pc, SignalTarget.PUBLISHER);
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
        await this.acceptSubscriberAnswer(message.value);
        return;
      case 'trickle':
        await this.addRemoteCandidate(message.value);
        return;
      default:
        throw new Error(`unexpected ${message.case}`);
    }
  }

  private async addRemoteCandidate(trickle: TrickleRequest): Promise<void> {
    const init = JSON.parse(trickle.candidateInit) as { candidate?: unknown; sdpMid?: unknown; sdpMLineIndex?: unknown };
    if (typeof init !== 'object' || init === null) throw new Error('bad candidate');
    const candidate = typeof init.candidate === 'string' ? init.candidate : '';
    // Only loopback candidates are used; mDNS names and other interfaces are dropped.
    if (candidate === '' || !isLoopbackCandidate(candidate)) return;
    const pc = trickle.target === SignalTarget.SUBSCRIBER ? this.subscriber : this.ensurePublisher();
    await pc?.addIceCandidate({
      candidate,
      sdpMid: typeof init.sdpMid === 'string' ? init.sdpMid : undefined,
      sdpMLineIndex: typeof init.sdpMLineIndex === 'number' ? init.sdpMLineIndex : undefined,
    });
  }

  private forwardCandidates(pc: RTCPeerConnection, target: SignalTarget): void {
    pc.onIceCandidate.subscribe((candidate) => {
      if (!candidate) return;
      const init = candidate.toJSON();
      this.send({ case: 'trickle', value: new TrickleRequest({ candidateInit: JSON.stringify(init), target }) });
    });
  }

  connectionStates(): { publisher: string; subscriber: string } {
    return { publisher: this.publisher?.connectionState ?? 'none', subscriber: this.subscriber?.connectionState ?? 'none' };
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
