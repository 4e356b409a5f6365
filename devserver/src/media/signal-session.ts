import { DisconnectReason, LeaveRequest, LeaveRequest_Action, Pong, ReconnectResponse, RequestResponse, RequestResponse_Reason, SignalRequest, SignalResponse, TrackPublishedResponse } from '@livekit/protocol';
import type { WebSocket } from 'ws';
import type { MediaTokenClaims } from './grants.js';
import { PING_TIMEOUT_SECONDS } from './options.js';
import { Participant } from './participant.js';
import { serverInfo, type Room } from './room.js';
import type { RoomRegistry } from './rooms.js';

export interface SessionParams {
  claims: MediaTokenClaims;
  autoSubscribe: boolean;
  /** Set when the client resumes: the participant it was. */
  resumeSid: string | null;
}

/** Close codes: 1008 for a client that broke the protocol, 1000 for a normal end. */
const POLICY_VIOLATION = 1008;

/**
 * Binds one signalling socket to a participant: a new one, or on resume the participant the
 * client was before its socket dropped. Requests are handled one at a time, in order.
 */
export function startSignalSession(socket: WebSocket, params: SessionParams, rooms: RoomRegistry, departureTimeoutMs: number, log: (line: string) => void): void {
  const existingRoom = rooms.get(params.claims.video.room);
  const send = (message: SignalResponse['message']) => {
    if (socket.readyState === socket.OPEN) socket.send(new SignalResponse({ message }).toBinary());
  };
  const link = { send, close: (code: number, reason: string) => socket.close(code, reason) };

  let participant: Participant;
  const previous = params.resumeSid ? existingRoom?.participants.get(params.resumeSid) : undefined;
  const resuming = previous !== undefined && previous.identity === params.claims.identity;
  if (params.resumeSid && !resuming) {
    // The session is gone (timed out, or never here): the client must join afresh.
    send({ case: 'leave', value: new LeaveRequest({ canReconnect: true, reason: DisconnectReason.STATE_MISMATCH, action: LeaveRequest_Action.RECONNECT }) });
    socket.close(1000, 'session not found');
    return;
  }
  const room = existingRoom ?? rooms.open(params.claims.video.room);
  if (resuming) {
    participant = previous!;
    if (participant.departureTimer) clearTimeout(participant.departureTimer);
    participant.departureTimer = null;
    participant.link?.close(1000, 'replaced by a resumed connection');
    participant.link = link;
    send({ case: 'reconnect', value: new ReconnectResponse({ iceServers: [], serverInfo: serverInfo(), lastMessageSeq: 0 }) });
    participant.resendSubscriberOffer();
    log(`${participant.identity} resumed in room ${room.name}`);
  } else {
    // The same identity joining afresh replaces its old session.
    const stale = room.findByIdentity(params.claims.identity);
    if (stale) {
      stale.send({ case: 'leave', value: new LeaveRequest({ canReconnect: false, reason: DisconnectReason.DUPLICATE_IDENTITY, action: LeaveRequest_Action.DISCONNECT }) });
      stale.link?.close(1000, 'duplicate identity');
      stale.link = null;
      void room.remove(stale, DisconnectReason.DUPLICATE_IDENTITY);
    }
    participant = new Participant(params.claims, room, rooms.limits.tracksPerParticipant);
    participant.autoSubscribe = params.autoSubscribe;
    participant.link = link;
  }

  let queue: Promise<void> = resuming ? Promise.resolve() : room.join(participant).catch((error) => fail(`join failed: ${(error as Error).message}`));
  let left = false;

  const fail = (reason: string) => {
    if (left) return;
    left = true;
    log(`closing the signalling of ${participant.identity}: ${reason}`);
    socket.close(POLICY_VIOLATION, reason.slice(0, 120));
    if (participant.link === link) participant.link = null;
    void room.remove(participant, DisconnectReason.STATE_MISMATCH);
  };

  const watchdog = setInterval(() => {
    if (Date.now() - participant.lastSeen > PING_TIMEOUT_SECONDS * 1000) socket.terminate();
  }, 1000);
  participant.lastSeen = Date.now();

  socket.on('message', (data, isBinary) => {
    participant.lastSeen = Date.now();
    let request: SignalRequest;
    try {
      const bytes = Array.isArray(data) ? Buffer.concat(data) : Buffer.from(data as ArrayBuffer);
      request = isBinary ? SignalRequest.fromBinary(bytes) : SignalRequest.fromJsonString(bytes.toString('utf8'));
    } catch {
      fail('malformed signalling message');
      return;
    }
    queue = queue.then(() => handle(request)).catch((error) => fail(`bad ${request.message.case ?? 'empty'} request: ${(error as Error).message}`));
  });

  socket.on('close', () => {
    clearInterval(watchdog);
    if (participant.link !== link) return;
    participant.link = null;
    if (left) return;
    // The client may come back and resume; until then its media goes on.
    participant.departureTimer = setTimeout(() => {
      log(`${participant.identity} did not come back`);
      void room.remove(participant, DisconnectReason.SIGNAL_CLOSE);
    }, departureTimeoutMs);
  });

  async function handle(request: SignalRequest): Promise<void> {
    if (left) return;
    const message = request.message;
    switch (message.case) {
      case 'offer':
      case 'answer':
      case 'trickle':
        await participant.handleSignal(message);
        return;
      case 'addTrack': {
        const result = participant.addTrack(message.value);
        if (typeof result === 'string') {
          const reason = result === 'track limit reached' ? RequestResponse_Reason.LIMIT_EXCEEDED : RequestResponse_Reason.NOT_ALLOWED;
          send({ case: 'requestResponse', value: new RequestResponse({ reason, message: result, request: { case: 'addTrack', value: message.value } }) });
          log(`${participant.identity}: track refused (${result})`);
          return;
        }
        send({ case: 'trackPublished', value: new TrackPublishedResponse({ cid: message.value.cid, track: result }) });
        return;
      }
      case 'mute':
        room.setMuted(participant, message.value.sid, message.value.muted);
        return;
      case 'subscription': {
        const sids = [...message.value.trackSids, ...message.value.participantTracks.flatMap((entry) => entry.trackSids)];
        room.setSubscribed(participant, sids, message.value.subscribe);
        return;
      }
      case 'leave':
        left = true;
        if (participant.link === link) participant.link = null;
        await room.remove(participant, DisconnectReason.CLIENT_INITIATED);
        socket.close(1000, 'left');
        return;
      case 'ping':
        send({ case: 'pong', value: message.value });
        return;
      case 'pingReq':
        send({ case: 'pongResp', value: new Pong({ lastPingTimestamp: message.value.timestamp, timestamp: BigInt(Date.now()) }) });
        return;
      case 'trackSetting':
      case 'updateLayers':
      case 'subscriptionPermission':
      case 'syncState':
      case 'simulate':
      case 'updateMetadata':
      case 'updateAudioTrack':
      case 'updateVideoTrack':
        // Adaptive layers, permissions and metadata changes are not offered; accepted and ignored.
        return;
      case undefined:
        throw new Error('empty request');
      default:
        return;
    }
  }
}

export type { Room };
