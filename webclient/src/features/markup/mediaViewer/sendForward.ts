// Forwarding into a realm channel: the address as the message text, with where and when it
// came from. The realm's answer decides whether the dialog says "Forwarded".
import { REALM_EMITS, realtimeHost, socketRegistry } from '../../../realtime';

export interface ForwardMeta {
  serverName: string;
  /** Unix seconds. */
  at: number;
}

export type ForwardOutcome = { ok: true } | { ok: false; error: string };

const ANSWER_TIMEOUT_MS = 10_000;

/** `serverName` is the realm the media was shown in; the time is the forwarding's own. */
export async function forwardMedia(channelId: string, content: string, serverName: string, nowMs: number = Date.now()): Promise<ForwardOutcome> {
  const forwardMeta: ForwardMeta = { serverName, at: Math.floor(nowMs / 1000) };
  const origin = realtimeHost()?.activeRealmUrl() ?? socketRegistry().defaultOrigin();
  const socket = socketRegistry().get(origin);
  if (!socket) return { ok: false, error: 'Not connected' };
  const sent = await socket.emitWithAck(REALM_EMITS.messageSend, { channelId, content, forwardMeta }, ANSWER_TIMEOUT_MS);
  if (!sent.ok) return sent;
  const answer = sent.answer as { ok?: unknown; error?: unknown } | null;
  if (answer && answer.ok === false) return { ok: false, error: typeof answer.error === 'string' ? answer.error : 'Forward failed' };
  return { ok: true };
}
