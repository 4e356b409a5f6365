// Thread and forum operations against the realm on screen. Each one answers with a result
// (never throws) and keeps the thread store in step with what the realm said.
import { errorText } from '../../api/httpClient';
import {
  archiveThread as postArchive,
  getMessages,
  createForumPost as postForumMessage,
  createThread as postThread,
  deleteThread as sendDelete,
  listForumThreads,
  listThreads,
  unarchiveThread as postUnarchive,
  updateThread as patchThread,
} from '../../api/endpoints/messages';
import type { ChatMessage } from '../../stores/messageStore';
import { useThreadStore, type Thread } from '../../stores/threadStore';
import type { UploadedFile } from './uploads';
import { asThread, asThreadList } from './threadModel';

/** `error` is the realm's own text when it sent one; screens fall back to theirs. */
export type ThreadResult<T> = { ok: true; value: T } | { ok: false; error: string | null };

type Id = string | number;

const failed = (thrown: unknown): { ok: false; error: string | null } => ({ ok: false, error: errorText(thrown, '') || null });
const malformed = { ok: false, error: null } as const;

async function attempt<T>(work: () => Promise<ThreadResult<T>>): Promise<ThreadResult<T>> {
  try {
    return await work();
  } catch (thrown) {
    return failed(thrown);
  }
}

const threads = () => useThreadStore.getState();

export const fetchThreads = (channelId: string): Promise<ThreadResult<Thread[]>> =>
  attempt(async () => {
    const list = asThreadList(await listThreads({ channelId }));
    threads().setThreads(channelId, list);
    return { ok: true, value: list };
  });

/** Opens a thread beside the channel; the live session joins its room, so its replies arrive live. */
export function openThread(serverUrl: string, thread: Thread): void {
  threads().setActiveThread(thread, serverUrl);
}

export const closeThread = () => threads().setActiveThread(null);

export const createThread = (serverUrl: string, channelId: string, messageId: Id | null, name: string): Promise<ThreadResult<Thread>> =>
  attempt(async () => {
    const thread = asThread(await postThread({ channelId, messageId, name }));
    if (!thread) return malformed;
    threads().addThread(channelId, thread);
    openThread(serverUrl, thread);
    return { ok: true, value: thread };
  });

export const renameThread = (threadId: Id, name: string): Promise<ThreadResult<Thread>> =>
  attempt(async () => {
    const thread = asThread(await patchThread(threadId, { name }));
    if (!thread) return malformed;
    threads().updateThread(thread);
    return { ok: true, value: thread };
  });

export const setThreadArchived = (threadId: Id, archived: boolean): Promise<ThreadResult<Thread>> =>
  attempt(async () => {
    const answer = asThread(await (archived ? postArchive(threadId) : postUnarchive(threadId)));
    // An answer without the thread still means it changed: keep the id and the new state.
    const thread = answer ?? { id: threadId, archived: archived ? 1 : 0 };
    threads().updateThread(thread);
    return { ok: true, value: thread };
  });

export const deleteThread = (threadId: Id): Promise<ThreadResult<null>> =>
  attempt(async () => {
    await sendDelete(threadId);
    threads().removeThread(threadId);
    return { ok: true, value: null };
  });

export const fetchForumPosts = (channelId: string): Promise<ThreadResult<Thread[]>> =>
  attempt(async () => {
    const list = asThreadList(await listForumThreads({ channelId, archived: 1 }));
    threads().setForumPosts(channelId, list);
    return { ok: true, value: list };
  });

/** The message a realm answered with may come bare or wrapped as `{ message }`. */
function messageIdOf(answer: unknown): Id | null {
  const record = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : null;
  const message = record?.message && typeof record.message === 'object' ? (record.message as Record<string, unknown>) : record;
  const id = message?.id;
  return typeof id === 'number' || (typeof id === 'string' && id !== '') ? id : null;
}

/**
 * A forum post is its first message plus a thread on it: the message goes first, and the
 * thread is made on that message's id. The post goes first in the channel's list.
 */
export const createForumPost = (
  channelId: string,
  title: string,
  content: string,
  coverImage: string | null,
  attachments: UploadedFile[],
): Promise<ThreadResult<Thread>> =>
  attempt(async () => {
    const messageId = messageIdOf(await postForumMessage({ channelId, content, attachments }));
    if (messageId === null) return malformed;
    const post = asThread(await postThread({ channelId, messageId, name: title, coverImage }));
    if (!post) return malformed;
    threads().putForumPostFirst(channelId, post);
    return { ok: true, value: post };
  });

/**
 * A forum post's opening message lives in the forum channel, not in the post's replies: it is
 * the newest message of the page that ends just after it.
 */
export const fetchPostOpening = (channelId: string, messageId: Id): Promise<ThreadResult<ChatMessage | null>> =>
  attempt(async () => {
    const page = await getMessages(channelId, Number(messageId) + 1);
    const opening = Array.isArray(page) ? page.find((message) => String(message?.id) === String(messageId)) : undefined;
    return { ok: true, value: opening && typeof opening.content === 'string' ? (opening as unknown as ChatMessage) : null };
  });
