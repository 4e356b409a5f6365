import { SignalTarget, TrickleRequest } from '@livekit/protocol';
import type { RTCPeerConnection } from 'werift';
import { isLoopbackCandidate } from './loopback.js';
import type { ParticipantSignal } from './participant.js';

/** Sends the connection's local candidates to the client as they are found. */
export function trickleLocalCandidates(pc: RTCPeerConnection, target: SignalTarget, send: (message: ParticipantSignal) => void): void {
  pc.onIceCandidate.subscribe((candidate) => {
    if (!candidate) return;
    send({ case: 'trickle', value: new TrickleRequest({ candidateInit: JSON.stringify(candidate.toJSON()), target }) });
  });
}

/**
 * Adds a candidate the client sent. Only loopback candidates are used; mDNS names and other
 * interfaces are dropped. A candidate that does not parse throws, which ends that client.
 */
export async function addRemoteCandidate(pc: RTCPeerConnection, trickle: TrickleRequest): Promise<void> {
  const init = JSON.parse(trickle.candidateInit) as { candidate?: unknown; sdpMid?: unknown; sdpMLineIndex?: unknown } | null;
  if (typeof init !== 'object' || init === null) throw new Error('bad candidate');
  const candidate = typeof init.candidate === 'string' ? init.candidate : '';
  if (candidate === '' || !isLoopbackCandidate(candidate)) return;
  await pc.addIceCandidate({
    candidate,
    sdpMid: typeof init.sdpMid === 'string' ? init.sdpMid : undefined,
    sdpMLineIndex: typeof init.sdpMLineIndex === 'number' ? init.sdpMLineIndex : undefined,
  });
}
