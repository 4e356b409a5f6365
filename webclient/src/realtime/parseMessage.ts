import type { ChatMessage, MessageAttachment, MessageReaction } from '../stores/messageStore';
import { isFiniteNumber, isId, isRecord, isString, optionalId } from './payload';

function parseAttachments(value: unknown): MessageAttachment[] | null {
  if (value == null) return [];
  if (!Array.isArray(value)) return null;
  return value.filter((item): item is MessageAttachment => isRecord(item) && isString(item.url));
}

export function parseReactions(value: unknown): MessageReaction[] | null {
  if (value == null) return [];
  if (!Array.isArray(value)) return null;
  const reactions: MessageReaction[] = [];
  for (const item of value) {
    if (!isRecord(item) || !isString(item.emoji) || !Array.isArray(item.users)) return null;
    const users = item.users.filter(isId);
    reactions.push({ ...item, emoji: item.emoji, users, count: isFiniteNumber(item.count) ? item.count : users.length });
  }
  return reactions;
}

/** A message payload the stores can hold, or null when a field they rely on is missing or of the wrong type. */
export function parseMessage(value: unknown): ChatMessage | null {
  if (!isRecord(value)) return null;
  const { id, channel_id, content, created_at, client_nonce } = value;
  if (!isId(id) || !isId(channel_id) || !isFiniteNumber(created_at)) return null;
  if (content != null && !isString(content)) return null;
  const threadId = optionalId(value.thread_id);
  const userId = optionalId(value.user_id);
  if (threadId === undefined || userId === undefined) return null;
  if (client_nonce != null && !isString(client_nonce)) return null;
  const attachments = parseAttachments(value.attachments);
  const reactions = parseReactions(value.reactions);
  if (!attachments || !reactions) return null;
  const message: ChatMessage = {
    ...value,
    id,
    channel_id,
    thread_id: threadId,
    user_id: userId,
    content: content ?? '',
    created_at,
    attachments,
    reactions,
    client_nonce: client_nonce ?? null,
  };
  // A broadcast is confirmed by definition: a stray status must not make it look unsent.
  delete message.status;
  return message;
}
