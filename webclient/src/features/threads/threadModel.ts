// Reading threads and forum posts as realms send them (snake case, ids as numbers or
// texts). Screens read a thread only through these, so a missing field shows as empty
// instead of breaking a card.
import type { Thread } from '../../stores/threadStore';

const text = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '');
const seconds = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export const threadName = (thread: Thread): string => text(thread.name);
export const threadChannelId = (thread: Thread): string => text(thread.channel_id ?? thread.channelId);
export const isArchived = (thread: Thread): boolean => thread.archived === 1 || thread.archived === true;
export const createdAt = (thread: Thread): number => seconds(thread.created_at) ?? 0;
/** Unix seconds of the last reply, else of the thread's start. */
export const lastActivityAt = (thread: Thread): number => seconds(thread.last_message_at) ?? createdAt(thread);
export const coverImageOf = (thread: Thread): string | null => text(thread.cover_image ?? thread.coverImage) || null;
/** The content tags of a post's cover: the realm sends them as it does a message's. */
export const coverTagsOf = (thread: Thread): unknown => thread.nsfw_tags ?? thread.nsfwTags;
export const authorNameOf = (thread: Thread): string =>
  text(thread.author_display_name ?? thread.authorDisplayName) || text(thread.author_username ?? thread.authorUsername);
export const replyCountOf = (thread: Thread): number | null => seconds(thread.message_count);

/** A value a realm answered with, when it is a thread at all. */
export function asThread(value: unknown): Thread | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const id = (value as Record<string, unknown>).id;
  return typeof id === 'number' || (typeof id === 'string' && id !== '') ? (value as Thread) : null;
}

export const asThreadList = (value: unknown): Thread[] =>
  Array.isArray(value) ? value.map(asThread).filter((thread): thread is Thread => thread !== null) : [];

/** Forum cards: the newest post first; posts of the same second keep the realm's order. */
export const newestFirst = (posts: readonly Thread[]): Thread[] => [...posts].sort((a, b) => createdAt(b) - createdAt(a));

/** The name a new thread gets from the message it starts on: its first line, cut to the realm's limit. */
export const THREAD_NAME_MAX = 100;
export function threadNameFromMessage(content: unknown): string {
  const firstLine = text(content).trim().split('\n')[0]?.trim() ?? '';
  return [...firstLine].slice(0, THREAD_NAME_MAX).join('');
}

/**
 * Where the browser finds a file the realm stores: realms answer with paths on themselves
 * ("/uploads/..."), which the page, served from elsewhere, must ask the realm for.
 * Only http(s) addresses are kept.
 */
export function realmFileUrl(serverUrl: string, path: string): string | null {
  try {
    const url = new URL(path, serverUrl.endsWith('/') ? serverUrl : `${serverUrl}/`);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}
