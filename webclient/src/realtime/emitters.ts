import { CENTRAL_EMITS, REALM_EMITS } from './events';
import { socketRegistry } from './registry';
import type { AckResult } from './socketClient';

/** How long an acknowledged emit waits for its answer. */
export const ACK_TIMEOUT_MS = 10_000;

type Origin = string | null | undefined;
type Id = string | number;

/** Emits on a socket; false when there is none for that origin. */
function send(origin: Origin, event: string, payload?: unknown): boolean {
  const socket = socketRegistry().get(origin);
  if (!socket) return false;
  if (payload === undefined) socket.emit(event);
  else socket.emit(event, payload);
  return true;
}

function ask(origin: Origin, event: string, payload?: unknown, timeoutMs = ACK_TIMEOUT_MS): Promise<AckResult> {
  const socket = socketRegistry().get(origin);
  if (!socket) return Promise.resolve({ ok: false, error: 'Not connected' });
  return socket.emitWithAck(event, payload, timeoutMs);
}

// Realm socket. `origin` names the realm; without it the active realm's socket is used.
export const emitChannelJoin = (channelId: Id, origin?: Origin) => send(origin, REALM_EMITS.channelJoin, channelId);
export const emitThreadJoin = (threadId: Id, origin?: Origin) => send(origin, REALM_EMITS.threadJoin, threadId);
export const emitMessageEdit = (messageId: Id, content: string, origin?: Origin) => send(origin, REALM_EMITS.messageEdit, { messageId, content });
export const emitMessageDelete = (messageId: Id, origin?: Origin) => send(origin, REALM_EMITS.messageDelete, { messageId });
export const emitMessageReact = (messageId: Id, emoji: string, origin?: Origin) => send(origin, REALM_EMITS.messageReact, { messageId, emoji });
export const emitForwardMedia = (channelId: Id, content: string, forwardMeta: { serverName: string; at: number }, origin?: Origin) =>
  send(origin, REALM_EMITS.messageSend, { channelId, content, forwardMeta });
export const emitTyping = (channelId: Id, typing: boolean, origin?: Origin) =>
  send(origin, typing ? REALM_EMITS.typingStart : REALM_EMITS.typingStop, { channelId });

export interface VoiceFlags {
  muted: boolean;
  deafened: boolean;
}
export const emitVoiceJoin = (channelId: Id, flags: VoiceFlags, origin?: Origin) => ask(origin, REALM_EMITS.voiceJoin, { channelId, ...flags });
export const emitVoiceLeave = (channelId: Id, origin?: Origin) => send(origin, REALM_EMITS.voiceLeave, { channelId });
export const emitVoiceState = (channelId: Id, flags: VoiceFlags, origin?: Origin) => send(origin, REALM_EMITS.voiceState, { channelId, ...flags });
export const emitVoiceLiveState = (channelId: Id, live: boolean, origin?: Origin) => send(origin, REALM_EMITS.voiceLiveState, { channelId, live });
export const requestVoiceRooms = (origin?: Origin) => ask(origin, REALM_EMITS.voiceRoomsGet);
export const pingVoice = (origin?: Origin, timeoutMs = 5_000) => ask(origin, REALM_EMITS.voicePing, undefined, timeoutMs);
export const emitVoiceModeration = (action: 'disconnect' | 'move' | 'state', request: Record<string, unknown>, origin?: Origin) =>
  ask(origin, { disconnect: REALM_EMITS.voiceModDisconnect, move: REALM_EMITS.voiceModMove, state: REALM_EMITS.voiceModState }[action], request);
export const requestMediaCapabilities = (request: Record<string, unknown>, origin?: Origin, timeoutMs = 5_000) =>
  ask(origin, REALM_EMITS.mediaCapabilities, request, timeoutMs);
export const requestMediaToken = (request: Record<string, unknown>, origin?: Origin, timeoutMs = 7_000) => ask(origin, REALM_EMITS.mediaToken, request, timeoutMs);

export const emitTheaterJoin = (channelId: Id, origin?: Origin) => ask(origin, REALM_EMITS.theaterJoin, { channelId });
export const emitTheaterLeave = (channelId: Id, origin?: Origin) => send(origin, REALM_EMITS.theaterLeave, { channelId });
export const emitTheaterState = (channelId: Id, playback: Record<string, unknown>, origin?: Origin) =>
  send(origin, REALM_EMITS.theaterState, { ...playback, channelId });
export const emitTheaterMicState = (channelId: Id, micEnabled: boolean, origin?: Origin) => send(origin, REALM_EMITS.theaterMicState, { channelId, micEnabled });
export const emitTheaterDeafenState = (channelId: Id, deafened: boolean, origin?: Origin) => send(origin, REALM_EMITS.theaterDeafenState, { channelId, deafened });
export const emitTheaterCameraState = (channelId: Id, cameraEnabled: boolean, origin?: Origin) =>
  send(origin, REALM_EMITS.theaterCameraState, { channelId, cameraEnabled });
export const emitTheaterReaction = (channelId: Id, emoji: string, origin?: Origin) => send(origin, REALM_EMITS.theaterReaction, { channelId, emoji });
export const emitTheaterHostGrant = (channelId: Id, userId: Id, origin?: Origin) => send(origin, REALM_EMITS.theaterHostGrant, { channelId, userId });
export const emitTheaterKick = (channelId: Id, userId: Id, origin?: Origin) => send(origin, REALM_EMITS.theaterKick, { channelId, userId });
export const requestTheaterRooms = (origin?: Origin) => ask(origin, REALM_EMITS.theaterRoomsGet);

export const invokeInteraction = (
  request: { botId: Id; command: string; channelId: Id; threadId: Id | null; options: Record<string, unknown> },
  origin?: Origin,
) => ask(origin, REALM_EMITS.interactionInvoke, request);
export const replyInBotDm = (botId: Id, content: string, origin?: Origin) => ask(origin, REALM_EMITS.botDmReply, { botId, content });

// Central socket: `origin` is the central service's origin.
export const emitDmRegister = (origin: string) => send(origin, CENTRAL_EMITS.dmRegister);
export const emitDmDelivered = (messageId: Id, origin: string) => send(origin, CENTRAL_EMITS.dmDelivered, { messageId });
export const emitDmTyping = (recipientId: Id, typing: boolean, origin: string) =>
  send(origin, typing ? CENTRAL_EMITS.dmTypingStart : CENTRAL_EMITS.dmTypingStop, { recipientId });
export const emitGroupTyping = (groupChatId: Id, typing: boolean, origin: string) =>
  send(origin, typing ? CENTRAL_EMITS.gcTypingStart : CENTRAL_EMITS.gcTypingStop, { groupChatId });
export const emitRetentionRequest = (request: { conversationId: Id; retentionDays: number; requestId: string }, origin: string) =>
  send(origin, CENTRAL_EMITS.dmRetentionRequest, request);
export const emitRetentionResponse = (response: { conversationId: Id; accepted: boolean; retentionDays: number }, origin: string) =>
  send(origin, CENTRAL_EMITS.dmRetentionResponse, response);
export const emitCallInitiate = (request: { conversationId: Id; mediaType: string; privacyMode: string }, origin: string) =>
  send(origin, CENTRAL_EMITS.callInitiate, request);
export const emitCallAnswer = (callId: Id, accept: boolean, origin: string) => send(origin, CENTRAL_EMITS.callAnswer, { callId, accept });
export const emitCallEnd = (callId: Id, reason: string, origin: string) => send(origin, CENTRAL_EMITS.callEnd, { callId, reason });
export const emitCallRejoin = (callId: Id, origin: string) => send(origin, CENTRAL_EMITS.callRejoin, { callId });
export const emitCallState = (callId: Id, state: Record<string, unknown>, origin: string) => send(origin, CENTRAL_EMITS.callStateUpdate, { callId, state });
export const pingCall = (origin: string, timeoutMs = 1_500) => ask(origin, CENTRAL_EMITS.callPing, undefined, timeoutMs);
export const emitGroupCallInitiate = (groupChatId: Id, mediaType: string, origin: string) =>
  send(origin, CENTRAL_EMITS.gcCallInitiate, { groupChatId, mediaType });
export const emitGroupCallJoin = (callId: Id, origin: string) => send(origin, CENTRAL_EMITS.gcCallJoin, { callId });
export const emitGroupCallLeave = (callId: Id, origin: string) => send(origin, CENTRAL_EMITS.gcCallLeave, { callId });
export const emitGroupCallState = (callId: Id, state: Record<string, unknown>, origin: string) =>
  send(origin, CENTRAL_EMITS.gcCallStateUpdate, { callId, state });
