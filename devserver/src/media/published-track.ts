import { TrackInfo } from '@livekit/protocol';
import {
  GenericNack,
  type MediaStreamTrack,
  RtcpTransportLayerFeedback,
  type RtpPacket,
  type RTCRtpReceiver,
  type RTCRtpSender,
} from 'werift';

const AUDIO_LEVEL_URI = 'urn:ietf:params:rtp-hdrext:ssrc-audio-level';

export interface TrackCounters {
  packetsIn: number;
  bytesIn: number;
  packetsOut: number;
  plisForwarded: number;
  nacksForwarded: number;
}

/** A layer that sent nothing for this long no longer holds back a worse one. */
const LAYER_STALE_MS = 1000;

/** Simulcast layers by quality: full, half, quarter; a stream without layers counts as full. */
const layerRank = (rid: string) => (rid === '' ? 3 : ({ f: 2, h: 1, q: 0 } as Record<string, number>)[rid] ?? 0);

interface Layer {
  rid: string;
  rank: number;
  receiver: RTCRtpReceiver;
  ssrc: number | null;
  lastPacketAt: number;
  stop: () => void;
}

interface Sink {
  sender: RTCRtpSender;
  stop: () => void;
}

/**
 * A track one participant publishes, and the subscribers' senders it is copied to. Packets are
 * copied as they come: no transcoding, header extensions of the publisher are dropped (each
 * sender writes its own), and nothing is sent while the track is muted.
 */
export class PublishedTrack {
  readonly counters: TrackCounters = { packetsIn: 0, bytesIn: 0, packetsOut: 0, plisForwarded: 0, nacksForwarded: 0 };
  private readonly sinks = new Map<string, Sink>();
  /** Incoming streams by simulcast layer ('' without simulcast); one of them is forwarded. */
  private readonly layers = new Map<string, Layer>();
  private current: Layer | null = null;
  /** Set while packets are held back (muted), so the senders' numbering is joined up afterwards. */
  private skipped = false;
  /** Last RFC 6464 level (0 loudest .. 127 silence) and when it came. */
  lastAudioLevel = { level: 127, at: 0 };

  constructor(
    readonly info: TrackInfo,
    readonly ownerSid: string,
  ) {}

  get sid(): string {
    return this.info.sid;
  }

  get isReceiving(): boolean {
    return this.layers.size > 0;
  }

  /** The codec the publisher sends. */
  get codecMimeType(): string | null {
    return this.info.mimeType || null;
  }

  /** Adds an incoming stream: the track itself, or one simulcast layer of it. */
  addSource(track: MediaStreamTrack, receiver: RTCRtpReceiver): void {
    const rid = track.rid ?? '';
    this.layers.get(rid)?.stop();
    const layer: Layer = { rid, rank: layerRank(rid), receiver, ssrc: track.ssrc ?? null, lastPacketAt: 0, stop: () => undefined };
    const { unSubscribe } = track.onReceiveRtp.subscribe((packet, extensions) => this.receive(layer, packet, extensions as Record<string, unknown> | undefined));
    layer.stop = unSubscribe;
    this.layers.set(rid, layer);
  }

  addSink(subscriberSid: string, sender: RTCRtpSender): void {
    this.removeSink(subscriberSid);
    const pli = sender.onPictureLossIndication.subscribe(() => this.requestKeyFrame());
    const nack = sender.onGenericNack.subscribe((feedback) => this.forwardNack(sender, feedback.lost));
    this.sinks.set(subscriberSid, { sender, stop: () => (pli.unSubscribe(), nack.unSubscribe()) });
    // A new viewer needs a key frame to start decoding.
    if (this.info.type !== 0) this.requestKeyFrame();
  }

  removeSink(subscriberSid: string): RTCRtpSender | null {
    const sink = this.sinks.get(subscriberSid);
    if (!sink) return null;
    sink.stop();
    this.sinks.delete(subscriberSid);
    return sink.sender;
  }

  subscriberSids(): string[] {
    return [...this.sinks.keys()];
  }

  stop(): void {
    for (const layer of this.layers.values()) layer.stop();
    this.layers.clear();
    this.current = null;
    for (const sid of [...this.sinks.keys()]) this.removeSink(sid);
  }

  /**
   * Forwards the best layer that is flowing: a better one takes over when its first packet
   * comes, a worse one only when the current one has stopped. The subscribers' senders continue
   * their numbering across a switch, and a key frame is asked of the new layer.
   */
  private receive(layer: Layer, packet: RtpPacket, extensions: Record<string, unknown> | undefined): void {
    const now = Date.now();
    layer.ssrc = packet.header.ssrc;
    layer.lastPacketAt = now;
    if (layer !== this.current) {
      const current = this.current;
      if (current && current.rank >= layer.rank && now - current.lastPacketAt < LAYER_STALE_MS) return;
      this.current = layer;
      if (current) for (const { sender } of this.sinks.values()) sender.replaceRTP(packet.header, true);
      if (this.info.type !== 0) this.requestKeyFrame();
    }
    this.forward(packet, extensions);
  }

  private forward(packet: RtpPacket, extensions: Record<string, unknown> | undefined): void {
    this.counters.packetsIn += 1;
    this.counters.bytesIn += packet.payload.length;
    const level = extensions?.[AUDIO_LEVEL_URI] as { level?: number } | undefined;
    if (level && typeof level.level === 'number') this.lastAudioLevel = { level: level.level, at: Date.now() };
    if (this.info.muted) {
      this.skipped = true;
      return;
    }
    if (this.skipped) {
      // Numbering goes on where it stopped, so the subscribers do not ask for the muted stretch.
      this.skipped = false;
      for (const { sender } of this.sinks.values()) sender.replaceRTP(packet.header, true);
    }
    for (const { sender } of this.sinks.values()) {
      const copy = packet.clone();
      copy.header.extensions = [];
      copy.header.extension = false;
      this.counters.packetsOut += 1;
      sender.sendRtp(copy).catch(() => undefined);
    }
  }

  private requestKeyFrame(): void {
    const layer = this.current;
    if (layer?.ssrc == null) return;
    this.counters.plisForwarded += 1;
    layer.receiver.sendRtcpPLI(layer.ssrc).catch(() => undefined);
  }

  /**
   * The subscriber's sender answers what it still holds; sequence numbers are passed through
   * unchanged, so what it no longer holds is asked of the publisher under the same numbers.
   */
  private forwardNack(sender: RTCRtpSender, lost: number[]): void {
    const layer = this.current;
    if (layer?.ssrc == null) return;
    const internals = sender as unknown as { rtpCache?: (RtpPacket | undefined)[]; seqOffset?: number };
    const cache = internals.rtpCache ?? [];
    const offset = internals.seqOffset ?? 0;
    const missing = lost
      .filter((sequence) => cache[sequence % cache.length]?.header.sequenceNumber !== sequence)
      .map((sequence) => (sequence - offset + 0x10000) % 0x10000);
    if (missing.length === 0) return;
    this.counters.nacksForwarded += 1;
    const feedback = new GenericNack({ senderSsrc: 0, mediaSourceSsrc: layer.ssrc, lost: missing });
    const packet = new RtcpTransportLayerFeedback({ feedback });
    layer.receiver.dtlsTransport.sendRtcp([packet]).catch(() => undefined);
  }
}
