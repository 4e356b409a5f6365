import { createApi } from '../realmClient';

type Json = Record<string, unknown>;

// The Realm Settings dialog administers the realm it was opened for, which need not be the one
// that is active when a request leaves (the user may switch realms while it is open).
const on = (serverUrl: string) => createApi(serverUrl);
const body = async <T>(request: Promise<{ data: T }>): Promise<T> => (await request).data;
const user = (userId: string | number) => encodeURIComponent(String(userId));

export const loadRealmSettings = (serverUrl: string) => body(on(serverUrl).get<Json>('/api/admin/settings'));
export const saveRealmSettings = (serverUrl: string, settings: Json) => body(on(serverUrl).put<Json>('/api/admin/settings', settings));
export const loadServerVersion = (serverUrl: string) => body(on(serverUrl).get<Json>('/api/server'));
export const uploadRealmImage = (serverUrl: string, kind: 'icon' | 'banner', file: File) => {
  const form = new FormData();
  form.append('file', file, file.name);
  return body(on(serverUrl).post<Json>(`/api/admin/server-${kind}`, form));
};
export const removeRealmImage = (serverUrl: string, kind: 'icon' | 'banner') => body(on(serverUrl).delete<Json>(`/api/admin/server-${kind}`));

export const loadAdminMembers = (serverUrl: string) => body(on(serverUrl).get<unknown>('/api/admin/users'));
export const loadAdminRoles = (serverUrl: string) => body(on(serverUrl).get<unknown>('/api/admin/roles'));
export const setMemberRoles = (serverUrl: string, userId: string | number, roleIds: (string | number)[]) =>
  body(on(serverUrl).put<Json>(`/api/admin/users/${user(userId)}/roles`, { roleIds }));
export const kickMember = (serverUrl: string, userId: string | number, reason: { reason?: string }) =>
  body(on(serverUrl).post<Json>(`/api/admin/users/${user(userId)}/kick`, reason));
export const banMember = (serverUrl: string, userId: string | number, reason: { reason?: string }) =>
  body(on(serverUrl).post<Json>(`/api/admin/users/${user(userId)}/ban`, reason));

export const loadModerationSettings = (serverUrl: string) => body(on(serverUrl).get<Json>('/api/moderation/settings'));
export const saveModerationSettings = (serverUrl: string, settings: Json) => body(on(serverUrl).put<Json>('/api/moderation/settings', settings));

export const loadInvites = (serverUrl: string) => body(on(serverUrl).get<unknown>('/api/invites'));
export const createInvite = (serverUrl: string, request: { channelId: string | number | null; maxUses: number; expiresIn: number | null }) =>
  body(on(serverUrl).post<Json>('/api/invites', request));
export const revokeInvite = (serverUrl: string, code: string) => body(on(serverUrl).delete<Json>(`/api/invites/${encodeURIComponent(code)}`));
