import type { ConnectionStatus } from '../../stores/uiStore';

/** A realm that closed the socket for a restart is called back after this many seconds. */
export const RESTART_COUNTDOWN_SECONDS = 10;

export type ConnectionBar =
  | { tone: 'warning'; text: 'reconnecting' }
  | { tone: 'danger'; text: 'disconnected' }
  | { tone: 'warning'; text: 'restartingCountdown'; seconds: number }
  | { tone: 'warning'; text: 'restartingWaiting' };

export interface ConnectionBarInput {
  status: ConnectionStatus;
  serverRestartPending: boolean;
  /** Whole seconds since the realm closed the socket for its restart. */
  secondsSinceRestart: number;
  /** A realm is on screen (a central account's home has none, and nothing to report). */
  realmShown: boolean;
  /** The realm cannot be contacted from this page at all; its own banner says why. */
  blockedFromPage: boolean;
}

/** What the bar above the realm shows, or null while the connection is fine. */
export function connectionBar(input: ConnectionBarInput): ConnectionBar | null {
  if (!input.realmShown || input.blockedFromPage) return null;
  if (input.serverRestartPending) {
    const seconds = RESTART_COUNTDOWN_SECONDS - Math.max(0, Math.floor(input.secondsSinceRestart));
    return seconds > 0 ? { tone: 'warning', text: 'restartingCountdown', seconds } : { tone: 'warning', text: 'restartingWaiting' };
  }
  if (input.status === 'reconnecting') return { tone: 'warning', text: 'reconnecting' };
  if (input.status === 'disconnected') return { tone: 'danger', text: 'disconnected' };
  return null;
}
