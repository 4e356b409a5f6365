import { id } from './central';
import { createApi } from '../realmClient';
import { realm } from './realm';

type Json = Record<string, unknown>;
type Id = string | number;
const channel = (channelId: Id, rest = '') => `/api/channels/${id(channelId)}${rest}`;
const category = (categoryId: Id, rest = '') => `/api/categories/${id(categoryId)}${rest}`;

export const listChannels = () => realm.get<Json[]>('/api/channels');
export const createChannel = (body: Json) => realm.post<Json>('/api/channels', body);
export const updateChannel = (channelId: Id, body: Json) => realm.patch<Json>(channel(channelId), body);
export const deleteChannel = (channelId: Id) => realm.delete(channel(channelId));
export const duplicateChannel = (channelId: Id, body: Json = {}) => realm.post<Json>(channel(channelId, '/duplicate'), body);
/** Marks read up to `lastReadAt` (Unix seconds). */
/** Goes to the channel's own realm with its token, even when another realm is shown by the time it is sent. */
export const setChannelPrefs = (serverUrl: string, channelId: Id, body: Json) => createApi(serverUrl).patch<Json>(channel(channelId, '/prefs'), body);
export const getChannelSettings = (channelId: Id) => realm.get<Json>(channel(channelId, '/settings'));
export const updateChannelSettings = (channelId: Id, body: Json) => realm.patch<Json>(channel(channelId, '/settings'), body);
export const getChannelPermissions = (channelId: Id) => realm.get<Json>(channel(channelId, '/permissions'));
export const setChannelPermissions = (channelId: Id, body: Json) => realm.put<Json>(channel(channelId, '/permissions'), body);
export const listPins = (channelId: Id) => realm.get<Json[]>(channel(channelId, '/pins'));
export const pinMessage = (channelId: Id, body: Json) => realm.post<Json>(channel(channelId, '/pins'), body);
export const unpinMessage = (channelId: Id, messageId: Id) => realm.delete(channel(channelId, `/pins/${id(messageId)}`));
export const listCategories = () => realm.get<Json[]>('/api/categories');
export const createCategory = (body: Json) => realm.post<Json>('/api/categories', body);
export const updateCategory = (categoryId: Id, body: Json) => realm.patch<Json>(category(categoryId), body);
export const deleteCategory = (categoryId: Id) => realm.delete(category(categoryId));
export const getCategoryPermissions = (categoryId: Id) => realm.get<Json>(category(categoryId, '/permissions'));
export const setCategoryPermissions = (categoryId: Id, body: Json) => realm.put<Json>(category(categoryId, '/permissions'), body);

export type WebhookOwner = { kind: 'channel' | 'category'; id: Id };
const hooks = (owner: WebhookOwner, rest = '') => `/api/${owner.kind === 'channel' ? 'channels' : 'categories'}/${id(owner.id)}/webhooks${rest}`;
export const listWebhooks = (owner: WebhookOwner) => realm.get<Json[]>(hooks(owner));
export const createWebhook = (owner: WebhookOwner, body: Json) => realm.post<Json>(hooks(owner), body);
export const updateWebhook = (owner: WebhookOwner, webhookId: Id, body: Json) => realm.patch<Json>(hooks(owner, `/${id(webhookId)}`), body);
export const deleteWebhook = (owner: WebhookOwner, webhookId: Id) => realm.delete(hooks(owner, `/${id(webhookId)}`));
export const regenerateWebhookSecret = (owner: WebhookOwner, webhookId: Id) => realm.post<Json>(hooks(owner, `/${id(webhookId)}/regenerate-secret`), {});
