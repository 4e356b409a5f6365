import { useChannelStore } from '../stores/channelStore';
import { getSettings } from '../stores/settingsStore';
import { useTheaterStore } from '../stores/theaterStore';
import { useThreadStore } from '../stores/threadStore';
import { useUIStore } from '../stores/uiStore';
import { useVoiceStore } from '../stores/voiceStore';
import { connectErrorAction } from './connectError';
import { CONNECTION_EVENTS, DISCONNECT_REASONS, REALM_EMITS, REALM_EVENTS } from './events';
import { realtimeHost, type RealtimeHost } from './host';
import { BurstGuard } from './incomingRules';
import { defaultPlaySound, defaultWindowAttended, type MessageHandlerContext } from './messageHandlers';
import { defaultDebugLog, isRecord, isString, sameId, type DebugLog } from './payload';
import { attachRealmHandlers } from './realmHandlers';
import { clearReconnectRecord, saveReconnectRecord } from './reconnectRecord';
import { socketRegistry } from './registry';
import { cancelRejoinCheck, rejoinAfterConnect } from './rejoin';
import type { RealtimeSocket } from './socketClient';
import { globalStatusAfter, realmStatusAfter, type ConnectionSignal } from './status';
import { applyTheaterRooms } from './theaterHandlers';
import { applyVoiceRooms, handleVoiceUsers } from './voiceHandlers';

/** A realm that closed the socket itself (a restart) is called again after this long. */
export const SERVER_RESTART_RECONNECT_MS = 10_000;
/**
 * A refused handshake whose fresh token exchange did not get an answer (realm busy, network
 * down) is tried again after this long; a refused handshake leaves the socket idle for good.
 */
export const EXCHANGE_RETRY_MS = 30_000;

interface RealmLink {
  ctx: MessageHandlerContext;
  /** Whether a fresh central token exchange was already tried since the last good connect. */
  exchangeTried: boolean;
  restartTimer: ReturnType<typeof setTimeout> | null;
  exchangeRetryTimer: ReturnType<typeof setTimeout> | null;
  /** The realm sent server:kicked: its closing of the socket is no restart to wait out. */
  kicked: boolean;
}

const links = new Map<string, RealmLink>();

export interface RealmConnectionOptions {
  log?: DebugLog;
  /** Whether the page itself is served over https (an http realm is then never contacted). */
  pageIsSecure?: () => boolean;
  playSound?: (type: string, volumePercent: number) => void;
  /** Whether the window is visible and focused. */
  windowAttended?: () => boolean;
}

let options: Required<RealmConnectionOptions> = {
  log: defaultDebugLog,
  pageIsSecure: () => window.location.protocol === 'https:',
  playSound: defaultPlaySound,
  windowAttended: defaultWindowAttended,
};

export function setRealmConnectionOptions(next: RealmConnectionOptions): void {
  options = { ...options, ...next };
}

function signal(host: RealtimeHost, serverUrl: string, change: ConnectionSignal): void {
  host.setRealmStatus(serverUrl, realmStatusAfter(change));
  if (host.activeRealmUrl() === serverUrl) useUIStore.getState().setConnectionStatus(globalStatusAfter(change));
}

function channelName(channelId: string): string {
  const channel = useChannelStore.getState().channels.find((c) => sameId(c.id, channelId));
  return channel && isString(channel.name) ? channel.name : '';
}

/** The realm's voice session, or else its theater, becomes the reconnect record. */
function saveSessionRecord(host: RealtimeHost, serverUrl: string): void {
  const user = host.currentUser();
  if (!user || !getSettings().reconnectToRealtimeChannels) return;
  const voice = useVoiceStore.getState();
  const theater = useTheaterStore.getState();
  const voiceChannel = (voice.voiceServerUrl ?? host.activeRealmUrl()) === serverUrl ? (voice.activeChannelId ?? voice.pendingChannelId) : null;
  const theaterChannel = (theater.serverUrl ?? host.activeRealmUrl()) === serverUrl ? theater.activeChannelId : null;
  if (voiceChannel) saveReconnectRecord({ kind: 'voice', serverUrl, channelId: voiceChannel, channelName: channelName(voiceChannel), userId: user.id });
  else if (theaterChannel) saveReconnectRecord({ kind: 'theater', serverUrl, channelId: theaterChannel, channelName: channelName(theaterChannel), userId: user.id });
}

function cleanUpSessions(host: RealtimeHost, serverUrl: string): void {
  const voice = useVoiceStore.getState();
  if ((voice.voiceServerUrl ?? host.activeRealmUrl()) === serverUrl && (voice.activeChannelId || voice.pendingChannelId)) voice.endSession(null);
  const theater = useTheaterStore.getState();
  if ((theater.serverUrl ?? host.activeRealmUrl()) === serverUrl && theater.activeChannelId) theater.leave();
}

function onConnect(host: RealtimeHost, serverUrl: string, socket: RealtimeSocket, link: RealmLink): void {
  link.exchangeTried = false;
  link.kicked = false;
  signal(host, serverUrl, { type: 'connect' });
  resumeVoiceSession(serverUrl, socket, link);
  // The realm forgets the marker with each new connection, so it is sent on every connect.
  if (host.activeRealmUrl() !== serverUrl) {
    if (host.currentUser()?.centralAccount) socket.emit(REALM_EMITS.background);
    // A background realm still needs the user's own id there, to tell own messages from others'.
    host.onRealmConnected(serverUrl);
    return;
  }
  socket.emit(REALM_EMITS.foreground);
  useUIStore.getState().setServerRestartPending(false);
  const channelId = useChannelStore.getState().activeChannelId;
  if (channelId) socket.emit(REALM_EMITS.channelJoin, channelId);
  const threadId = useThreadStore.getState().activeThreadId;
  if (threadId) socket.emit(REALM_EMITS.threadJoin, threadId);
  void socket.emitWithAck(REALM_EMITS.voiceRoomsGet, undefined, 10_000).then((result) => result.ok && applyVoiceRooms(link.ctx, result.answer));
  void socket.emitWithAck(REALM_EMITS.theaterRoomsGet, undefined, 10_000).then((result) => result.ok && applyTheaterRooms(link.ctx, result.answer));
  host.onRealmConnected(serverUrl);
  rejoinAfterConnect(host, serverUrl);
}

/**
 * A new connection while this client still holds a voice session in the realm: the earlier
 * connection was replaced without a disconnect the session saw (the realm still ties the session
 * to it, and would drop the member when its grace period ends). Joining the same channel again
 * moves the session to this connection; the realm answers with the members as they are now.
 */
function resumeVoiceSession(serverUrl: string, socket: RealtimeSocket, link: RealmLink): void {
  const voice = useVoiceStore.getState();
  if (!voice.activeChannelId || voice.voiceServerUrl !== serverUrl) return;
  const flags = { channelId: voice.activeChannelId, muted: voice.selfMuted, deafened: voice.selfDeafened };
  void socket.emitWithAck(REALM_EMITS.voiceJoin, flags, 10_000).then((result) => {
    if (result.ok && isRecord(result.answer) && result.answer.ok === true) handleVoiceUsers(link.ctx, result.answer, false);
    else link.ctx.log('voice session not resumed on the new connection', result);
  });
}

function onDisconnect(host: RealtimeHost, serverUrl: string, socket: RealtimeSocket, link: RealmLink, reason: string): void {
  if (reason !== DISCONNECT_REASONS.clientDisconnect) {
    saveSessionRecord(host, serverUrl);
    cleanUpSessions(host, serverUrl);
  }
  signal(host, serverUrl, { type: 'disconnect', reason });
  if (reason !== DISCONNECT_REASONS.serverDisconnect || link.kicked) return;
  // The socket library does not call back a server that closed the connection on purpose.
  if (host.activeRealmUrl() === serverUrl) useUIStore.getState().setServerRestartPending(true);
  if (link.restartTimer) clearTimeout(link.restartTimer);
  link.restartTimer = setTimeout(() => {
    link.restartTimer = null;
    if (socketRegistry().get(serverUrl) === socket && !socket.connected) socket.connect();
  }, SERVER_RESTART_RECONNECT_MS);
}

async function onConnectError(host: RealtimeHost, serverUrl: string, socket: RealtimeSocket, link: RealmLink, error: unknown): Promise<void> {
  signal(host, serverUrl, { type: 'connect_error' });
  const message = isRecord(error) && isString(error.message) ? error.message : error instanceof Error ? error.message : '';
  const user = host.currentUser();
  const action = connectErrorAction(message, { centralAccount: user?.centralAccount ?? false, exchangeTried: link.exchangeTried });
  const forgetRejoin = () => {
    clearReconnectRecord();
    useUIStore.getState().setRealtimeReconnectPrompt(null);
  };
  switch (action.kind) {
    case 'ignore':
    case 'stay-disconnected':
      return;
    case 'sign-out':
      forgetRejoin();
      host.signOut();
      return;
    case 'remove-realm':
      forgetRejoin();
      host.removeRealm(serverUrl);
      return;
    case 'exchange': {
      link.exchangeTried = true;
      const result = await host.exchangeCentralToken(serverUrl);
      if (result.ok) {
        host.storeRealmToken(serverUrl, result.token);
        if (socketRegistry().get(serverUrl) === socket) socketRegistry().open(serverUrl, result.token);
      } else if (result.reason === 'removed' || result.reason === 'banned') {
        forgetRejoin();
        host.removeRealm(serverUrl);
      } else if (result.reason === 'untrusted') {
        options.log('the realm answered with another identity; it waits for the trust prompt', serverUrl);
      } else {
        options.log('realm token exchange failed; the realm stays in the list', serverUrl);
        scheduleExchangeRetry(serverUrl, socket, link);
      }
    }
  }
}

function scheduleExchangeRetry(serverUrl: string, socket: RealtimeSocket, link: RealmLink): void {
  if (link.exchangeRetryTimer) clearTimeout(link.exchangeRetryTimer);
  link.exchangeRetryTimer = setTimeout(() => {
    link.exchangeRetryTimer = null;
    if (socketRegistry().get(serverUrl) !== socket || socket.connected) return;
    // The next refusal may exchange again.
    link.exchangeTried = false;
    socket.connect();
  }, EXCHANGE_RETRY_MS);
}

function attachConnectionHandlers(host: RealtimeHost, serverUrl: string, socket: RealtimeSocket, link: RealmLink): void {
  socket.on(CONNECTION_EVENTS.connect, () => onConnect(host, serverUrl, socket, link));
  socket.on(CONNECTION_EVENTS.disconnect, (reason) => onDisconnect(host, serverUrl, socket, link, isString(reason) ? reason : ''));
  socket.on(CONNECTION_EVENTS.connectError, (error) => void onConnectError(host, serverUrl, socket, link, error));
  socket.on(REALM_EVENTS.serverKicked, () => {
    link.kicked = true;
  });
  socket.onManager(CONNECTION_EVENTS.reconnectAttempt, () => signal(host, serverUrl, { type: 'reconnect_attempt' }));
}

function newLink(host: RealtimeHost, serverUrl: string): RealmLink {
  return {
    ctx: {
      serverUrl,
      host,
      log: options.log,
      burst: new BurstGuard(),
      windowAttended: () => options.windowAttended(),
      playSound: (type, volume) => options.playSound(type, volume),
      nowSeconds: () => Math.floor(Date.now() / 1000),
    },
    exchangeTried: false,
    restartTimer: null,
    exchangeRetryTimer: null,
    kicked: false,
  };
}

/**
 * Opens (or reuses) the socket of a realm; called whenever the shown realm or its token changes,
 * and for every joined realm of a central user. Returns false when the realm cannot be contacted.
 */
export function connectRealm(serverUrl: string | null): boolean {
  const host = realtimeHost();
  if (!host || !serverUrl) return false;
  if (options.pageIsSecure() && serverUrl.startsWith('http://')) {
    signal(host, serverUrl, { type: 'unreachable' });
    return false;
  }
  const token = host.realmToken(serverUrl);
  if (!token) {
    signal(host, serverUrl, { type: 'unreachable' });
    return false;
  }
  const { socket, created } = socketRegistry().open(serverUrl, token);
  let link = links.get(serverUrl);
  if (created || !link) {
    link = newLink(host, serverUrl);
    links.set(serverUrl, link);
    attachConnectionHandlers(host, serverUrl, socket, link);
    attachRealmHandlers(socket, link.ctx);
  }
  if (socket.connected) onConnect(host, serverUrl, socket, link);
  else signal(host, serverUrl, { type: 'opening' });
  return true;
}

/**
 * The shown realm changed (switchServer, goHome): its socket becomes the default one and the
 * only one in the foreground; the old realm's socket stays open in the background.
 */
export function setActiveRealm(serverUrl: string | null): void {
  const host = realtimeHost();
  const registry = socketRegistry();
  registry.setDefaultOrigin(serverUrl);
  if (!host?.currentUser()?.centralAccount) return;
  for (const origin of registry.origins()) {
    if (origin === serverUrl || !links.has(origin)) continue;
    // A socket still connecting is told on its connect; an emit now would be queued and sent twice.
    const socket = registry.get(origin);
    if (socket?.connected) socket.emit(REALM_EMITS.background);
  }
}

/** Closes and forgets one realm's socket (realm removed, trust changed). */
export function disconnectRealm(serverUrl: string): void {
  const link = links.get(serverUrl);
  if (link?.restartTimer) clearTimeout(link.restartTimer);
  if (link?.exchangeRetryTimer) clearTimeout(link.exchangeRetryTimer);
  links.delete(serverUrl);
  socketRegistry().forget(serverUrl);
}

/** Sign-out: every socket closed and forgotten. */
export function disconnectAllRealtime(): void {
  for (const serverUrl of [...links.keys()]) disconnectRealm(serverUrl);
  socketRegistry().forgetAll();
  cancelRejoinCheck();
}
