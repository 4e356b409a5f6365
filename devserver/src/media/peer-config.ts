import {
  type PeerConfig,
  RTCRtpCodecParameters,
  useAudioLevelIndication,
  useNACK,
  usePLI,
  useRepairedRtpStreamId,
  useSdesMid,
  useSdesRTPStreamId,
} from 'werift';
import { isLoopbackAddress } from './loopback.js';

/**
 * Opus for audio; VP8 and H.264 for video (browsers send VP8 by default, hardware encoders of
 * native publishers send H.264). No RTX: lost packets are resent from the forwarding cache or
 * asked again from the publisher. Simulcast layers are received (their rid extensions are
 * understood) but only one is forwarded.
 */
export const OPUS = () =>
  new RTCRtpCodecParameters({ mimeType: 'audio/opus', clockRate: 48000, channels: 2, payloadType: 111, parameters: 'minptime=10;useinbandfec=1', rtcpFeedback: [useNACK()] });
export const VP8 = () =>
  new RTCRtpCodecParameters({ mimeType: 'video/VP8', clockRate: 90000, payloadType: 96, rtcpFeedback: [useNACK(), usePLI()] });
export const H264 = () =>
  new RTCRtpCodecParameters({
    mimeType: 'video/H264',
    clockRate: 90000,
    payloadType: 102,
    parameters: 'level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=42e01f',
    rtcpFeedback: [useNACK(), usePLI()],
  });

/**
 * Peer connections gather on 127.0.0.1 only (no host address of another interface, no STUN)
 * and pair only with loopback candidates.
 */
export function loopbackPeerConfig(): Partial<PeerConfig> {
  return {
    codecs: { audio: [OPUS()], video: [VP8(), H264()] },
    headerExtensions: { audio: [useSdesMid(), useAudioLevelIndication()], video: [useSdesMid(), useSdesRTPStreamId(), useRepairedRtpStreamId()] },
    iceServers: [],
    iceUseIpv4: false,
    iceUseIpv6: false,
    iceAdditionalHostAddresses: ['127.0.0.1'],
    iceInterfaceAddresses: { udp4: '127.0.0.1' },
    iceFilterCandidatePair: (pair) => isLoopbackAddress(pair.remoteCandidate.host),
    bundlePolicy: 'max-bundle',
  };
}
