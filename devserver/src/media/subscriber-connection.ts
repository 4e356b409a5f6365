import { SessionDescription, SignalTarget } from '@livekit/protocol';
import { MediaStream, RTCPeerConnection, type RTCDataChannel, type RTCRtpTransceiver } from 'werift';
import { keepLoopbackCandidates } from './loopback.js';
import type { ParticipantSignal } from './participant.js';
import { loopbackPeerConfig } from './peer-config.js';
import { trickleLocalCandidates } from './trickle.js';

/**
 * The connection that carries the room to one client: the server offers it, with a sending
 * section per subscribed track and the two data channels. Offers go one at a time; a change
 * made while one is out waits for its answer and is offered next.
 */
export class SubscriberConnection {
  readonly pc = new RTCPeerConnection(loopbackPeerConfig());
  private readonly reliable: RTCDataChannel;
  private readonly lossy: RTCDataChannel;
  private offerId = 0;
  private negotiating = false;
  private renegotiate = false;
  private closed = false;

  constructor(
    private readonly send: (message: ParticipantSignal) => void,
    private readonly fail: (reason: string) => void,
  ) {
    trickleLocalCandidates(this.pc, SignalTarget.SUBSCRIBER, send);
    this.reliable = this.pc.createDataChannel('_reliable', { ordered: true });
    this.lossy = this.pc.createDataChannel('_lossy', { ordered: false, maxRetransmits: 0 });
  }

  /**
   * Adds a sending section for a track. Clients find the owner and the track from the stream id
   * "<participant sid>|<track sid>" and the track id.
   */
  addTrack(kind: 'audio' | 'video', ownerSid: string, trackSid: string, mimeType: string | null): RTCRtpTransceiver {
    const stream = new MediaStream({ id: `${ownerSid}|${trackSid}` });
    const transceiver = this.pc.addTransceiver(kind, { direction: 'sendonly', streams: [stream] });
    (transceiver.sender as { trackId: string }).trackId = trackSid;
    transceiver.sender.setStreams([stream]);
    const matching = transceiver.codecs.filter((codec) => codec.mimeType.toLowerCase() === mimeType?.toLowerCase());
    if (matching.length > 0) transceiver.codecs = matching;
    void this.negotiate();
    return transceiver;
  }

  removeTrack(transceiver: RTCRtpTransceiver): void {
    if (this.closed) return;
    this.pc.removeTrack(transceiver.sender);
    void this.negotiate();
  }

  async negotiate(): Promise<void> {
    if (this.closed) return;
    if (this.negotiating) {
      this.renegotiate = true;
      return;
    }
    this.negotiating = true;
    this.renegotiate = false;
    try {
      await this.pc.setLocalDescription(await this.pc.createOffer());
      this.offerId += 1;
      this.send({ case: 'offer', value: new SessionDescription({ type: 'offer', sdp: this.pc.localDescription!.sdp, id: this.offerId }) });
    } catch (error) {
      this.negotiating = false;
      this.fail(`subscriber offer failed: ${(error as Error).message}`);
    }
  }

  /** After a resume: an offer sent while the socket was down never arrived, so it goes again. */
  resendOffer(): void {
    const description = this.pc.localDescription;
    if (!this.negotiating || !description || description.type !== 'offer') return;
    this.send({ case: 'offer', value: new SessionDescription({ type: 'offer', sdp: description.sdp, id: this.offerId }) });
  }

  async acceptAnswer(answer: SessionDescription): Promise<void> {
    if (!this.negotiating) throw new Error('answer without an offer');
    await this.pc.setRemoteDescription({ type: 'answer', sdp: keepLoopbackCandidates(answer.sdp) });
    this.negotiating = false;
    if (this.renegotiate) await this.negotiate();
  }

  /** Sends a data packet on the reliable or the lossy channel; false when that channel is not open. */
  deliver(bytes: Uint8Array, reliable: boolean): boolean {
    const channel = reliable ? this.reliable : this.lossy;
    if (channel.readyState !== 'open') return false;
    channel.send(Buffer.from(bytes));
    return true;
  }

  async close(): Promise<void> {
    this.closed = true;
    await this.pc.close();
  }
}
