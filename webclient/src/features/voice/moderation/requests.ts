import { REALM_EMITS } from '../../../realtime/events';
import type { RealtimeSocket } from '../../../realtime/socketClient';
import type { DisconnectRequest, ModerationAction, MoveRequest, StateRequest } from './moderationMenu';

/** How long a moderation request waits for the realm's answer. */
export const MODERATION_ACK_TIMEOUT_MS = 10_000;

export type ModerationSocket = Pick<RealtimeSocket, 'connected' | 'emitWithAck'>;
export type ModerationLog = (message: string, detail?: unknown) => void;

const defaultLog: ModerationLog = (message, detail) => console.warn(`[voice-moderation] ${message}`, detail);

export type ModerationOutcome = { ok: true } | { ok: false; error: string };

const EVENTS = {
  state: REALM_EMITS.voiceModState,
  move: REALM_EMITS.voiceModMove,
  disconnect: REALM_EMITS.voiceModDisconnect,
} as const;

function refusal(answer: unknown): string | null {
  if (answer && typeof answer === 'object' && (answer as { ok?: unknown }).ok === true) return null;
  const error = answer && typeof answer === 'object' ? (answer as { error?: unknown }).error : undefined;
  return typeof error === 'string' && error !== '' ? error : 'Refused';
}

/**
 * Sends one moderation request over the channel's realm socket. A refusal is only logged:
 * the realm's voice events show what really happened.
 */
export async function sendModeration(
  socket: ModerationSocket | null | undefined,
  kind: keyof typeof EVENTS,
  request: StateRequest | MoveRequest | DisconnectRequest,
  log: ModerationLog = defaultLog,
): Promise<ModerationOutcome> {
  const event = EVENTS[kind];
  if (!socket || !socket.connected) {
    log(`${event} not sent: the realm is not connected`, request);
    return { ok: false, error: 'Not connected' };
  }
  const result = await socket.emitWithAck(event, request, MODERATION_ACK_TIMEOUT_MS);
  const error = result.ok ? refusal(result.answer) : result.error;
  if (error === null) return { ok: true };
  log(`${event} refused: ${error}`, request);
  return { ok: false, error };
}

export const requestServerMuteState = (socket: ModerationSocket | null | undefined, request: StateRequest, log?: ModerationLog) =>
  sendModeration(socket, 'state', request, log);
export const requestMove = (socket: ModerationSocket | null | undefined, request: MoveRequest, log?: ModerationLog) => sendModeration(socket, 'move', request, log);
export const requestDisconnect = (socket: ModerationSocket | null | undefined, request: DisconnectRequest, log?: ModerationLog) =>
  sendModeration(socket, 'disconnect', request, log);

/** Runs a menu item's request; leaving voice is the caller's own action. */
export function sendModerationAction(socket: ModerationSocket | null | undefined, action: Exclude<ModerationAction, { kind: 'leave' }>, log?: ModerationLog) {
  return sendModeration(socket, action.kind, action.request, log);
}
