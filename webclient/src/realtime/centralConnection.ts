import { getSettings } from '../stores/settingsStore';
import { useCallStore, type CallPhase } from '../stores/callStore';
import { useDMStore } from '../stores/dmStore';
import { useGroupChatStore } from '../stores/groupChatStore';
import { useNotificationStore } from '../stores/notificationStore';
import { CALL_EVENTS, CENTRAL_EMITS, CENTRAL_EVENTS, CONNECTION_EVENTS, GROUP_CALL_EVENTS, TOKEN_REFUSALS } from './events';
import { defaultPlaySound } from './messageHandlers';
import { defaultDebugLog, idKey, isId, isRecord, isString, sameId, type DebugLog } from './payload';
import { socketRegistry } from './registry';
import type { RealtimeSocket } from './socketClient';

/** What the central socket needs from the session and the direct-message layer. */
export interface CentralHost {
  centralOrigin(): string;
  centralToken(): string | null;
  /** After every (re)connect: profile, conversations, notifications, group chats, an empty server list, call recovery. */
  onCentralConnected(reconnect: boolean): void;
  runSessionCheck(): void;
  /** Decrypts and stores a direct message; answers where it went, or null when it could not be used. */
  storeDirectMessage(payload: Record<string, unknown>): Promise<{ conversationId: string; system: boolean } | null>;
  /** Central events whose stores belong to the DM, group chat, friends and game screens, as received. */
  onCentralEvent(event: string, payload: unknown): void;
}

const E = CENTRAL_EVENTS;

/** Events handed to the host as received (their stores belong to other screens). */
const FORWARDED = [
  E.dmReactionUpdate,
  E.dmMessageUpdate,
  E.dmPinUpdate,
  E.dmMessagePublished,
  E.gcListUpdate,
  E.gcRetentionUpdate,
  E.gcKeyRotated,
  E.gcMemberAdded,
  E.gcMemberRemoved,
  E.gcMessage,
  E.gcMessageUpdate,
  E.gcMessageDelete,
  E.gcReactionUpdate,
  E.gcMessagePublished,
  E.gameUpdated,
  E.gameDeleted,
  E.personalRolesUpdate,
  E.friendsSync,
];

const CALL_PHASES: Record<string, CallPhase> = {
  'call:incoming': 'incoming',
  'call:initiated': 'outgoing',
  'call:accepted': 'active',
  'call:rejoined': 'active',
  'call:declined': 'idle',
  'call:ended': 'idle',
  'call:busy': 'idle',
  'call:error': 'idle',
  'call:rejoin:error': 'idle',
  'gc:call:initiated': 'active',
  'gc:call:joined': 'active',
  'gc:call:ended': 'idle',
  'gc:call:error': 'idle',
};

interface CentralLink {
  socket: RealtimeSocket;
  connectedBefore: boolean;
}

let link: CentralLink | null = null;

async function onDirectMessage(host: CentralHost, socket: RealtimeSocket, payload: unknown, log: DebugLog): Promise<void> {
  if (!isRecord(payload) || !isId(payload.id)) return log('dm:message ignored: malformed', payload);
  let stored: Awaited<ReturnType<CentralHost['storeDirectMessage']>>;
  try {
    stored = await host.storeDirectMessage(payload);
  } catch (error) {
    stored = null;
    log('dm:message could not be stored', error);
  }
  // "Delivered" tells the sender the message is kept on this device: only once it is.
  if (!stored) return;
  socket.emit(CENTRAL_EMITS.dmDelivered, { messageId: payload.id });
  if (stored.system) return;
  const settings = getSettings();
  if (!settings.notificationsEnabled || settings.streamerModeDisableSounds) return;
  const current = sameId(useDMStore.getState().activeConversationId, stored.conversationId);
  const type = current ? 'dm-message-current' : 'dm-message-other';
  const enabled = current ? settings.soundDMMessageInCurrent : settings.soundDMMessageFromOther;
  if (enabled) defaultPlaySound(type, settings.soundVolumes?.[type] ?? 60);
}

function attach(host: CentralHost, socket: RealtimeSocket, log: DebugLog): void {
  const guard = (event: string, handler: (payload: unknown) => void) =>
    socket.on(event, (payload: unknown) => {
      try {
        handler(payload);
      } catch (error) {
        log(`${event} handler failed`, error);
      }
    });

  socket.on(CONNECTION_EVENTS.connect, () => {
    const reconnect = link?.connectedBefore ?? false;
    if (link) link.connectedBefore = true;
    socket.emit(CENTRAL_EMITS.dmRegister);
    host.onCentralConnected(reconnect);
  });
  socket.on(CONNECTION_EVENTS.connectError, (error: unknown) => {
    const message = isRecord(error) && isString(error.message) ? error.message : error instanceof Error ? error.message : '';
    if (message === TOKEN_REFUSALS.invalidToken || message === TOKEN_REFUSALS.noToken) host.runSessionCheck();
  });

  guard(E.dmMessage, (payload) => void onDirectMessage(host, socket, payload, log).catch((error) => log('dm:message failed', error)));
  guard(E.dmDeliveryAck, (payload) => {
    if (!isRecord(payload) || !isId(payload.messageId)) return log('dm:delivery-ack ignored: malformed', payload);
    useDMStore.getState().markDelivered(idKey(payload.messageId));
  });
  guard(E.dmSent, (payload) => {
    if (!isRecord(payload) || !isId(payload.messageId)) return log('dm:sent ignored: malformed', payload);
    if (payload.delivered === true) useDMStore.getState().markDelivered(idKey(payload.messageId));
  });
  guard(E.dmMessageDelete, (payload) => {
    if (!isRecord(payload) || !isId(payload.messageId)) return log('dm:message:delete ignored: malformed', payload);
    useDMStore.getState().removeMessage(idKey(payload.messageId));
    host.onCentralEvent(E.dmMessageDelete, payload);
  });
  guard(E.gcRemoved, (payload) => {
    if (!isRecord(payload) || !isId(payload.groupChatId)) return log('gc:removed ignored: malformed', payload);
    useGroupChatStore.getState().removeGroupChat(idKey(payload.groupChatId));
    host.onCentralEvent(E.gcRemoved, payload);
  });
  guard(E.notificationNew, (payload) => {
    if (!isRecord(payload) || !isId(payload.id)) return log('notification:new ignored: malformed', payload);
    useNotificationStore.getState().addNotification(payload as Record<string, unknown> & { id: string | number });
    host.onCentralEvent(E.notificationNew, payload);
  });
  guard(E.notificationSummary, (payload) => {
    if (!isRecord(payload)) return log('notification:summary ignored: malformed', payload);
    useNotificationStore.getState().setSummary(payload);
    host.onCentralEvent(E.notificationSummary, payload);
  });
  for (const event of FORWARDED) guard(event, (payload) => host.onCentralEvent(event, payload));
  for (const event of [...CALL_EVENTS, ...GROUP_CALL_EVENTS]) {
    guard(event, (payload) => {
      if (!isRecord(payload)) return log(`${event} ignored: malformed`, payload);
      useCallStore.getState().applyCallEvent(event, payload, CALL_PHASES[event] ?? null, event.startsWith('gc:'));
    });
  }
}

/** Opens the central socket of a central account (or gives the existing one the current token). */
export function connectCentral(host: CentralHost, log: DebugLog = defaultDebugLog): boolean {
  const token = host.centralToken();
  if (!token) return false;
  const origin = host.centralOrigin();
  const { socket, created } = socketRegistry().open(origin, token);
  if (created || !link || link.socket !== socket) {
    link = { socket, connectedBefore: false };
    attach(host, socket, log);
  }
  return true;
}

export function disconnectCentral(host: Pick<CentralHost, 'centralOrigin'>): void {
  link = null;
  socketRegistry().forget(host.centralOrigin());
}
