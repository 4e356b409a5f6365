import { getBotDm, listBotDms, markBotDmRead } from '../../api/endpoints/realmFeatures';
import { replyInBotDm } from '../../realtime';
import { useBotStore, type BotDmConversation, type BotDmMessage } from '../../stores/botStore';

type Json = Record<string, unknown>;
const record = (value: unknown): Json => (value && typeof value === 'object' ? (value as Json) : {});
const text = (value: unknown) => (typeof value === 'string' ? value : '');
const seconds = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export function readConversation(value: unknown): BotDmConversation | null {
  const entry = record(value);
  if (entry.botId == null) return null;
  const username = text(entry.username);
  return {
    botId: String(entry.botId),
    botUserId: entry.botUserId == null ? null : String(entry.botUserId),
    username,
    displayName: text(entry.displayName) || username,
    avatar: typeof entry.avatar === 'string' && entry.avatar ? entry.avatar : null,
    unread: Math.max(0, Number(entry.unread) || 0),
    lastMessageAt: seconds(entry.lastMessageAt),
  };
}

export function readConversations(answer: unknown): BotDmConversation[] {
  const list = Array.isArray(answer) ? answer : record(answer).conversations;
  return Array.isArray(list) ? list.flatMap((entry) => readConversation(entry) ?? []) : [];
}

export function readDmMessage(value: unknown, botId?: string): BotDmMessage | null {
  const entry = record(value);
  const owner = entry.botId ?? botId;
  if (entry.id == null || owner == null || typeof entry.content !== 'string') return null;
  return { id: String(entry.id), botId: String(owner), sender: text(entry.sender) || 'bot', content: entry.content, created_at: seconds(entry.created_at) ?? 0 };
}

const nowSeconds = () => Math.floor(Date.now() / 1000);
// Marking read is a courtesy to the other devices' counts; the local count is already 0.
const markReadOnServer = (botId: string) => void markBotDmRead(botId).catch(() => undefined);

/** Fetches the user's Bot DM conversations of the realm; false when the realm did not answer. */
export async function loadBotDmConversations(serverUrl: string): Promise<boolean> {
  try {
    useBotStore.getState().setConversations(serverUrl, readConversations(await listBotDms()));
    return true;
  } catch {
    return false;
  }
}

/** Shows one bot's conversation: counted read at once, then its messages fetched. */
export async function openBotConversation(botId: string): Promise<boolean> {
  const store = useBotStore.getState();
  store.setActiveBotDm(botId);
  store.markReadLocally(botId);
  markReadOnServer(botId);
  try {
    const answer = record(await getBotDm(botId));
    const messages = Array.isArray(answer.messages) ? answer.messages.flatMap((entry) => readDmMessage(entry, botId) ?? []) : [];
    useBotStore.getState().setMessages(botId, messages);
    return true;
  } catch {
    return false;
  }
}

/** A bot:dm event; messages of a realm whose conversations are not held wait for their next fetch. */
export function receiveBotDm(serverUrl: string, payload: unknown): void {
  const store = useBotStore.getState();
  if (store.dmsServerUrl !== serverUrl) return;
  const message = readDmMessage(payload);
  if (!message) return;
  const bot = readConversation({ ...record(record(payload).bot), botId: message.botId });
  const landedInOpen = store.receiveBotDm(message, bot ?? { botId: message.botId, botUserId: null, username: '', displayName: '', avatar: null });
  if (landedInOpen) markReadOnServer(message.botId);
}

export type ReplyOutcome = { ok: true } | { ok: false; error: string | null };

/** Sends the user's reply; it joins the conversation once the realm has taken it. */
export async function sendBotDmReply(serverUrl: string, botId: string, content: string): Promise<ReplyOutcome> {
  const ack = await replyInBotDm(botId, content, serverUrl);
  if (!ack.ok) return { ok: false, error: ack.error };
  const answer = record(ack.answer);
  if (answer.status !== 'ok' || answer.id == null) return { ok: false, error: typeof answer.error === 'string' && answer.error ? answer.error : null };
  useBotStore.getState().appendMessage({ id: String(answer.id), botId, sender: 'user', content, created_at: nowSeconds() });
  return { ok: true };
}
