import { central, id } from './central';

type Json = Record<string, unknown>;
type Id = string | number;

export const listConversations = () => central.get<Json[]>('/api/dms/conversations');
export const getDirectMessages = (otherUserId: Id, params?: Json) => central.get<Json[]>(`/api/dms/${id(otherUserId)}/messages`, params);
export const sendDirectMessage = (otherUserId: Id, body: Json) => central.post<Json>(`/api/dms/${id(otherUserId)}/send`, body);
export const reactToDirectMessage = (messageId: Id, body: Json) => central.post<Json>(`/api/dms/${id(messageId)}/reactions`, body);
export const editDirectMessage = (messageId: Id, body: Json) => central.patch<Json>(`/api/dms/${id(messageId)}`, body);
export const deleteDirectMessage = (messageId: Id) => central.delete(`/api/dms/${id(messageId)}`);
export const pinDirectMessage = (messageId: Id) => central.put(`/api/dms/${id(messageId)}/pin`, {});
export const unpinDirectMessage = (messageId: Id) => central.delete(`/api/dms/${id(messageId)}/pin`);
const conversation = (conversationId: Id, rest: string) => `/api/dms/conversations/${id(conversationId)}${rest}`;
export const markConversationRead = (conversationId: Id) => central.post(conversation(conversationId, '/mark-read'), {});
export const conversationPins = (conversationId: Id) => central.get<Json[]>(conversation(conversationId, '/pins'));
export const conversationKeyManifest = (conversationId: Id) => central.get<Json>(conversation(conversationId, '/key-manifest'));
export const myConversationKeys = (conversationId: Id) => central.get<Json>(conversation(conversationId, '/keys/me'));
export const postConversationKeys = (conversationId: Id, body: Json) => central.post<Json>(conversation(conversationId, '/keys'), body);
export const retentionRequest = (conversationId: Id) => central.get<Json>(conversation(conversationId, '/retention-request'));
export const requestRetention = (conversationId: Id, body: Json) => central.post<Json>(conversation(conversationId, '/request-retention'), body);
export const respondRetention = (conversationId: Id, body: Json) => central.post<Json>(conversation(conversationId, '/respond-retention'), body);
