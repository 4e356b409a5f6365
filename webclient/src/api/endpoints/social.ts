// Friends, pinned DMs, personal notes, push preferences, discovery and calls on Wrenhold Central.
import { central, id } from './central';
import { realm } from './realm';

type Json = Record<string, unknown>;

export const listFriends = () => central.get<Json[]>('/api/friends');
export const listFriendRequests = () => central.get<Json>('/api/friends/requests');
export const sendFriendRequest = (body: Json) => central.post('/api/friends/request', body);
export const acceptFriendRequest = (body: Json) => central.post('/api/friends/accept', body);
export const rejectFriendRequest = (body: Json) => central.post('/api/friends/reject', body);
export const removeFriend = (friendId: string | number) => central.delete(`/api/friends/${id(friendId)}`);
export const listPersonalRoles = () => central.get<Json[]>('/api/friends/personal-roles');
export const createPersonalRole = (body: Json) => central.post<Json>('/api/friends/personal-roles', body);
export const updatePersonalRole = (roleId: string | number, body: Json) => central.put<Json>(`/api/friends/personal-roles/${id(roleId)}`, body);
export const deletePersonalRole = (roleId: string | number) => central.delete(`/api/friends/personal-roles/${id(roleId)}`);
export const setFriendPersonalRole = (roleId: string | number, friendId: string | number, body: Json = {}) =>
  central.put(`/api/friends/personal-roles/${id(roleId)}/friends/${id(friendId)}`, body);
export const getPinnedDms = () => central.get<{ pins?: string[] }>('/api/user-settings/pinned-dms');
export const setPinnedDms = (pins: string[]) => central.put('/api/user-settings/pinned-dms', { pins });

/** Personal notes live on the realm server for local accounts and on Central otherwise. */
const notesHost = (local: boolean) => (local ? realm : central);
export const listPersonalNotes = (local: boolean) => notesHost(local).get<Json[]>('/api/personal-notes');
export const createPersonalNote = (local: boolean, body: Json) => notesHost(local).post<Json>('/api/personal-notes', body);
export const personalNotesStorage = (local: boolean) => notesHost(local).get<Json>('/api/personal-notes/storage');
export const getPersonalNote = (local: boolean, noteId: string | number) => notesHost(local).get<Json>(`/api/personal-notes/${id(noteId)}`);
export const updatePersonalNote = (local: boolean, noteId: string | number, body: Json) => notesHost(local).put<Json>(`/api/personal-notes/${id(noteId)}`, body);
export const deletePersonalNote = (local: boolean, noteId: string | number) => notesHost(local).delete(`/api/personal-notes/${id(noteId)}`);

export const getPushPrefs = () => central.get<Json>('/api/push/global-prefs');
export const setPushPrefs = (body: Json) => central.put<Json>('/api/push/global-prefs', body);
export const getDiscovery = (params?: Json) => central.get<Json>('/api/discovery', params);
export const getActiveCalls = () => central.get<Json>('/api/calls/active');
