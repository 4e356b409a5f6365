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
  private source: { track: MediaStreamTrack; receiver: RTCRtpReceiver; stop: () => void } | null = null;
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
    return this.source !== null;
  }

  /** The codec the publisher sends, known once media arrived. */
  get codecMimeType(): string | null {
    return this.source?.track.codec?.mimeType ?? null;
  }

  get sourceRid(): string | undefined {
    return this.source?.track.rid;
  }

  /**
   * Takes media from this incoming track from now on. When it replaces another one (a better
   * simulcast layer), the subscribers' senders continue their numbering across the switch and a
   * key frame is asked for.
   */
  attachSource(track: MediaStreamTrack, receiver: RTCRtpReceiver): void {
    const switching = this.source !== null;
    this.source?.stop();
    let first = switching;
    const { unSubscribe } = track.onReceiveRtp.subscribe((packet, extensions) => {
      if (first) {
        first = false;
        for (const { sender } of this.sinks.values()) sender.replaceRTP(packet.header, true);
        this.requestKeyFrame();
      }
      this.forward(packet, extensions as Record<string, unknown> | undefined);
    });
    this.source = { track, receiver, stop: unSubscribe };
    if (track.codec?.mimeType) this.info.mimeType = track.codec.mimeType.toLowerCase();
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
    this.source?.stop();
    this.source = null;
    for (const sid of [...this.sinks.keys()]) this.removeSink(sid);
  }

  private forward(packet: RtpPacket, extensions: Record<string, unknown> | undefined): void {
    this.counters.packetsIn += 1;
    this.counters.bytesIn += packet.payload.length;
    const level = extensions?.[AUDIO_LEVEL_URI] as { level?: number } | undefined;
    if (level && typeof level.level === 'number') this.lastAudioLevel = { level: level.level, at: Date.now() };
    if (this.info.muted) return;
    for (const { sender } of this.sinks.values()) {
      const copy = packet.clone();
      copy.header.extensions = [];
      copy.header.extension = false;
      this.counters.packetsOut += 1;
      sender.sendRtp(copy).catch(() => undefined);
    }
  }

  private requestKeyFrame(): void {
    const source = this.source;
    if (!source?.track.ssrc) return;
    this.counters.plisForwarded += 1;
    source.receiver.sendRtcpPLI(source.track.ssrc).catch(() => undefined);
  }

  /**
   * The subscriber's sender answers what it still holds; sequence numbers are passed through
   * unchanged, so what it no longer holds is asked of the publisher under the same numbers.
   */
  private forwardNack(sender: RTCRtpSender, lost: number[]): void {
    const source = this.source;
    if (!source?.track.ssrc) return;
    const internals = sender as unknown as { rtpCache?: (RtpPacket | undefined)[]; seqOffset?: number };
    const cache = internals.rtpCache ?? [];
    const offset = internals.seqOffset ?? 0;
    const missing = lost
      .filter((sequence) => cache[sequence % cache.length]?.header.sequenceNumber !== sequence)
      .map((sequence) => (sequence - offset + 0x10000) % 0x10000);
    if (missing.length === 0) return;
    this.counters.nacksForwarded += 1;
    const feedback = new GenericNack({ senderSsrc: 0, mediaSourceSsrc: source.track.ssrc, lost: missing });
    const packet = new RtcpTransportLayerFeedback({ feedback });
    source.receiver.dtlsTransport.sendRtcp([packet]).catch(() => undefined);
  }
}
