import { useMessageStore, type ChatMessage, type MessageAttachment } from '../stores/messageStore';
import { REALM_EMITS } from './events';
import { realtimeHost } from './host';
import { createClientNonce } from './nonce';
import { socketRegistry } from './registry';

/** How long a sent message waits for its broadcast before it shows as failed. */
export const SEND_TIMEOUT_MS = 12_000;

export interface SendMessageInput {
  channelId: string;
  content: string;
  attachments?: MessageAttachment[];
  threadId?: string | null;
  replyToId?: string | null;
  forwardFromId?: string | null;
  nsfwTags?: string[];
  voiceExpiresAt?: number | null;
  /** Unix seconds; a scheduled message gets no optimistic copy. */
  scheduledAt?: number | null;
}

/** How the sender shows itself on its optimistic copy. */
export interface SenderProfile {
  userId: string | null;
  username: string;
  avatar?: string | null;
  displayName?: string | null;
  verified?: boolean;
  isOwner?: boolean;
}

interface PendingSend {
  serverUrl: string | null;
  payload: Record<string, unknown>;
  timer: ReturnType<typeof setTimeout> | null;
}

const pending = new Map<string, PendingSend>();

function sendPayload(input: SendMessageInput, nonce: string): Record<string, unknown> {
  return {
    channelId: input.channelId,
    content: input.content,
    attachments: input.attachments ?? [],
    threadId: input.threadId ?? null,
    replyToId: input.replyToId ?? null,
    forwardFromId: input.forwardFromId ?? null,
    nsfwTags: input.nsfwTags ?? [],
    voice_expires_at: input.voiceExpiresAt ?? null,
    scheduled_at: input.scheduledAt ?? null,
    client_nonce: nonce,
  };
}

function optimisticCopy(input: SendMessageInput, nonce: string, sender: SenderProfile, nowMs: number): ChatMessage {
  const attachments = input.attachments ?? [];
  const first = attachments[0];
  return {
    id: nonce,
    client_nonce: nonce,
    status: 'sending',
    channel_id: input.channelId,
    user_id: sender.userId,
    username: sender.username,
    avatar: sender.avatar ?? null,
    display_name: sender.displayName ?? null,
    verified: sender.verified ?? false,
    is_owner: sender.isOwner ? 1 : 0,
    content: input.content,
    edited: 0,
    message_type: 'user',
    thread_id: input.threadId ?? null,
    created_at: Math.floor(nowMs / 1000),
    attachments,
    attachment_url: first?.url ?? null,
    attachment_type: first?.mime ?? null,
    attachment_size: first?.size ?? null,
    voice_expires_at: input.voiceExpiresAt ?? null,
  };
}

function armTimer(nonce: string): ReturnType<typeof setTimeout> {
  return setTimeout(() => {
    const entry = pending.get(nonce);
    if (entry) entry.timer = null;
    useMessageStore.getState().markFailed(nonce);
  }, SEND_TIMEOUT_MS);
}

function emitPending(nonce: string, entry: PendingSend): void {
  const socket = socketRegistry().get(entry.serverUrl);
  if (!socket) {
    useMessageStore.getState().markFailed(nonce);
    return;
  }
  socket.emit(REALM_EMITS.messageSend, entry.payload);
  entry.timer = armTimer(nonce);
}

/**
 * Sends a message over the active realm's socket. It shows at once as "sending" under its
 * client nonce; the realm's broadcast replaces it, or it turns "failed" after 12 seconds.
 * Returns the nonce.
 */
export function sendMessage(input: SendMessageInput, sender: SenderProfile, nowMs: number = Date.now()): string {
  const nonce = createClientNonce(nowMs);
  const serverUrl = realtimeHost()?.activeRealmUrl() ?? socketRegistry().defaultOrigin();
  const payload = sendPayload(input, nonce);
  if (input.scheduledAt != null) {
    socketRegistry().get(serverUrl)?.emit(REALM_EMITS.messageSend, payload);
    return nonce;
  }
  useMessageStore.getState().appendOptimistic(optimisticCopy(input, nonce, sender, nowMs));
  const entry: PendingSend = { serverUrl, payload, timer: null };
  pending.set(nonce, entry);
  emitPending(nonce, entry);
  return nonce;
}

/** Sends a failed message again under the same nonce, so the realm can tell it is a repeat. */
export function retryMessage(nonce: string): void {
  const entry = pending.get(nonce);
  const store = useMessageStore.getState();
  if (!store.findOptimistic(nonce)) {
    pending.delete(nonce);
    return;
  }
  if (!entry) {
    store.removeOptimistic(nonce);
    return;
  }
  if (entry.timer) clearTimeout(entry.timer);
  store.markSending(nonce);
  emitPending(nonce, entry);
}

export function dismissFailedMessage(nonce: string): void {
  settleSend(nonce);
  useMessageStore.getState().removeOptimistic(nonce);
}

/** The broadcast of a sent message arrived (or it was dismissed): stop waiting for it. */
export function settleSend(nonce: string): void {
  const entry = pending.get(nonce);
  if (entry?.timer) clearTimeout(entry.timer);
  pending.delete(nonce);
}

export function forgetPendingSends(): void {
  for (const nonce of [...pending.keys()]) settleSend(nonce);
}
