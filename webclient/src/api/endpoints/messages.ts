import { central, id } from './central';
import { createApi } from '../realmClient';
import { realm } from './realm';

type Json = Record<string, unknown>;
type Id = string | number;

export const MESSAGE_PAGE_SIZE = 50;

/** Link previews come from the open realm, or from Central when a central account has none open. */
export const getEmbed = (url: string, fromCentral = false) => (fromCentral ? central : realm).get<Json>('/api/embeds', { url });
export const getMessages = (channelId: Id, before?: Id) => realm.get<Json[]>(`/api/messages/${id(channelId)}`, { limit: MESSAGE_PAGE_SIZE, ...(before ? { before } : {}) });
export const searchMessages = (channelId: Id, params: Json) => realm.get<Json>(`/api/messages/${id(channelId)}/search`, params);
export const createForumPost = (body: Json) => realm.post<Json>('/api/messages/forum', body);
export const listThreads = (params?: Json) => realm.get<Json[]>('/api/threads', params);
export const createThread = (body: Json) => realm.post<Json>('/api/threads', body);
export const listForumThreads = (params?: Json) => realm.get<Json[]>('/api/threads/forum', params);
export const updateThread = (threadId: Id, body: Json) => realm.patch<Json>(`/api/threads/${id(threadId)}`, body);
export const deleteThread = (threadId: Id) => realm.delete(`/api/threads/${id(threadId)}`);
export const archiveThread = (threadId: Id) => realm.post(`/api/threads/${id(threadId)}/archive`, {});
export const unarchiveThread = (threadId: Id) => realm.post(`/api/threads/${id(threadId)}/unarchive`, {});
export const getThreadMessages = (threadId: Id, before?: Id) => realm.get<Json[]>(`/api/threads/${id(threadId)}/messages`, { limit: MESSAGE_PAGE_SIZE, ...(before ? { before } : {}) });

export interface UploadOptions {
  /** Called with the bytes sent so far and the whole size, when the browser knows it. */
  onProgress?: (loaded: number, total: number | undefined) => void;
  /** The realm to upload to; the active one when not given. */
  serverUrl?: string | null;
  signal?: AbortSignal;
}

export const uploadChatAttachment = async (form: FormData, options: UploadOptions = {}) =>
  (
    await createApi(options.serverUrl).post<Json>('/api/uploads/chat', form, {
      onUploadProgress: options.onProgress ? (event) => options.onProgress?.(event.loaded, event.total) : undefined,
      signal: options.signal,
    })
  ).data;

/** A full page may have older messages behind it; a short one is the start of the channel. */
export const mayHaveOlder = (page: unknown[]) => page.length >= MESSAGE_PAGE_SIZE;
