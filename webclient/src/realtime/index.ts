// The realtime layer's public face: the app wires the session in with `configureRealtime`,
// opens realms with `connectRealm`, and screens send and react through the functions below.
import { clearTypingTimers } from './realmStateHandlers';
import { disconnectAllRealtime } from './realmConnection';
import { forgetPendingSends } from './messageSender';

export { configureRealtime, realtimeHost, type RealtimeHost, type RealtimeUser, type RealmStatus, type TokenExchangeResult, type MentionSettings } from './host';
export { connectRealm, setActiveRealm, disconnectRealm, disconnectAllRealtime, setRealmConnectionOptions, SERVER_RESTART_RECONNECT_MS } from './realmConnection';
export { connectCentral, disconnectCentral, type CentralHost } from './centralConnection';
export { socketRegistry } from './registry';
export { sendMessage, retryMessage, dismissFailedMessage, SEND_TIMEOUT_MS, type SendMessageInput, type SenderProfile } from './messageSender';
export { reconnectFromPrompt, dismissReconnectPrompt } from './rejoin';
export { leaveRealtimeOnUnload } from './unload';
export { readReconnectRecord, saveReconnectRecord, clearReconnectRecord, type ReconnectRecord } from './reconnectRecord';
export { createClientNonce } from './nonce';
export { createTypingNotifier, TYPING_QUIET_MS, type TypingNotifier } from './typingNotifier';
export { startLatencyProbe, VOICE_PING_INTERVAL_MS, type LatencySample } from './latencyProbe';
export type { AckResult } from './socketClient';
export * from './emitters';
export { REALM_EMITS, REALM_EVENTS, CENTRAL_EMITS, CENTRAL_EVENTS, CALL_EVENTS, GROUP_CALL_EVENTS } from './events';

/** Sign-out: sockets closed, pending sends and timers dropped. */
export function resetRealtime(): void {
  disconnectAllRealtime();
  forgetPendingSends();
  clearTypingTimers();
}
