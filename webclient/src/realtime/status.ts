import type { ConnectionStatus } from '../stores/uiStore';
import { DISCONNECT_REASONS } from './events';
import type { RealmStatus } from './host';

export type ConnectionSignal =
  | { type: 'connect' }
  | { type: 'disconnect'; reason: string }
  | { type: 'connect_error' }
  | { type: 'reconnect_attempt' }
  /** The client is opening a socket that is not connected yet. */
  | { type: 'opening' }
  /** The client cannot contact the realm at all (no token, plain http from an https page). */
  | { type: 'unreachable' };

/** A realm's own status after a signal. */
export function realmStatusAfter(signal: ConnectionSignal): RealmStatus {
  switch (signal.type) {
    case 'connect':
      return 'connected';
    case 'disconnect':
      return signal.reason === DISCONNECT_REASONS.clientDisconnect ? 'idle' : 'disconnected';
    case 'reconnect_attempt':
    case 'opening':
      return 'reconnecting';
    case 'connect_error':
    case 'unreachable':
      return 'disconnected';
  }
}

/** The connection bar's status after a signal of the active realm. */
export function globalStatusAfter(signal: ConnectionSignal): ConnectionStatus {
  switch (signal.type) {
    case 'connect':
      return 'connected';
    case 'disconnect':
      // The client closed it itself (switching or leaving): it is expected back, not lost.
      return signal.reason === DISCONNECT_REASONS.clientDisconnect ? 'reconnecting' : 'disconnected';
    case 'reconnect_attempt':
    case 'opening':
      return 'reconnecting';
    case 'connect_error':
    case 'unreachable':
      return 'disconnected';
  }
}
