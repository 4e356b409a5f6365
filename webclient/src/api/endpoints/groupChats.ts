import { central, id } from './central';

type Json = Record<string, unknown>;
type Id = string | number;
const chat = (chatId: Id, rest = '') => `/api/group-chats/${id(chatId)}${rest}`;

export const listGroupChats = () => central.get<Json[]>('/api/group-chats');
export const createGroupChat = (body: Json) => central.post<Json>('/api/group-chats', body);
export const getGroupChat = (chatId: Id) => central.get<Json>(chat(chatId));
export const setGroupChatAvatar = (chatId: Id, body: Json | FormData) => central.patch<Json>(chat(chatId, '/avatar'), body);
export const setGroupChatRetention = (chatId: Id, body: Json) => central.patch<Json>(chat(chatId, '/retention'), body);
export const groupChatKeys = (chatId: Id) => central.get<Json>(chat(chatId, '/keys'));
export const markGroupChatRead = (chatId: Id) => central.post(chat(chatId, '/mark-read'), {});
export const addGroupChatMember = (chatId: Id, body: Json) => central.post<Json>(chat(chatId, '/members'), body);
export const removeGroupChatMember = (chatId: Id, userId: Id) => central.delete(chat(chatId, `/members/${id(userId)}`));
export const getGroupChatMessages = (chatId: Id, params?: Json) => central.get<Json[]>(chat(chatId, '/messages'), params);
export const sendGroupChatMessage = (chatId: Id, body: Json) => central.post<Json>(chat(chatId, '/messages'), body);
export const editGroupChatMessage = (chatId: Id, messageId: Id, body: Json) => central.patch<Json>(chat(chatId, `/messages/${id(messageId)}`), body);
export const deleteGroupChatMessage = (chatId: Id, messageId: Id) => central.delete(chat(chatId, `/messages/${id(messageId)}`));
export const reactToGroupChatMessage = (chatId: Id, messageId: Id, body: Json) => central.post<Json>(chat(chatId, `/messages/${id(messageId)}/reactions`), body);
