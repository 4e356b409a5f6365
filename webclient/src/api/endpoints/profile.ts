// Profile endpoints exist on both services: a central account's own profile lives on Wrenhold
// Central, its face on each realm on that realm.
import { central, id } from './central';
import { realm } from './realm';

type Json = Record<string, unknown>;
export type ProfileHost = 'central' | 'realm';
const on = (host: ProfileHost) => (host === 'central' ? central : realm);

export const getMyProfile = (host: ProfileHost) => on(host).get<Json>('/api/profile/me');
export const updateMyProfile = (host: ProfileHost, body: Json) => on(host).put<Json>('/api/profile/me', body);
export const uploadPicture = (host: ProfileHost, kind: 'avatar' | 'banner', form: FormData) =>
  host === 'central' ? central.upload<Json>(`/api/profile/me/${kind}`, form) : realm.post<Json>(`/api/profile/me/${kind}`, form);
export const deletePicture = (host: ProfileHost, kind: 'avatar' | 'banner') => on(host).delete(`/api/profile/me/${kind}`);
export const setPictureFromUrl = (kind: 'avatar' | 'banner', url: string) => realm.post<Json>(`/api/profile/me/${kind}-url`, { url });
export type ProfileField = 'display-name' | 'custom-status' | 'activity';
export const setProfileField = (host: ProfileHost, field: ProfileField, body: Json) => on(host).put<Json>(`/api/profile/me/${field}`, body);
export const clearProfileField = (host: ProfileHost, field: ProfileField) => on(host).delete(`/api/profile/me/${field}`);
export const setStatus = (host: ProfileHost, status: string) => on(host).put<Json>('/api/profile/me/status', { status });
export const getProfile = (host: ProfileHost, userId: string | number) => on(host).get<Json>(`/api/profile/${id(userId)}`);
export const getProfileRoles = (host: ProfileHost, userId: string | number) => on(host).get<Json[]>(`/api/profile/${id(userId)}/roles`);
export const blockUser = (host: ProfileHost, userId: string | number) => on(host).post(`/api/profile/block/${id(userId)}`, {});
export const unblockUser = (host: ProfileHost, userId: string | number) => on(host).delete(`/api/profile/block/${id(userId)}`);
export const getNickname = (host: ProfileHost, userId: string | number) => on(host).get<Json>(`/api/profile/nicknames/${id(userId)}`);
export const setNickname = (host: ProfileHost, userId: string | number, nickname: string) => on(host).put(`/api/profile/nicknames/${id(userId)}`, { nickname });
export const deleteNickname = (host: ProfileHost, userId: string | number) => on(host).delete(`/api/profile/nicknames/${id(userId)}`);
export const getNote = (host: ProfileHost, userId: string | number) => on(host).get<Json>(`/api/profile/notes/${id(userId)}`);
export const setNote = (host: ProfileHost, userId: string | number, note: string) => on(host).put(`/api/profile/notes/${id(userId)}`, { note });
export const deleteNote = (host: ProfileHost, userId: string | number) => on(host).delete(`/api/profile/notes/${id(userId)}`);
export const getContentSocialPreferences = (host: ProfileHost) => on(host).get<Json>('/api/profile/content-social-preferences');
export const setContentSocialPreferences = (host: ProfileHost, body: Json) => on(host).put<Json>('/api/profile/content-social-preferences', body);
export const getVoiceUserVolumes = (host: ProfileHost) => on(host).get<Json>('/api/profile/voice-user-volumes');
export const setVoiceUserVolumes = (host: ProfileHost, body: Json) => on(host).put<Json>('/api/profile/voice-user-volumes', body);
export const listPersonalExpressions = (host: ProfileHost) => on(host).get<Json>('/api/profile/personal-expressions');
export const personalExpressionsManifest = (host: ProfileHost) => on(host).get<Json>('/api/profile/personal-expressions/manifest');
export const userPersonalExpressionsManifest = (host: ProfileHost, userId: string | number) => on(host).get<Json>(`/api/profile/${id(userId)}/personal-expressions/manifest`);
export const createPersonalExpression = (host: ProfileHost, body: Json | FormData) => on(host).post<Json>('/api/profile/personal-expressions', body);
export const updatePersonalExpression = (host: ProfileHost, expressionId: string, body: Json) => on(host).patch<Json>(`/api/profile/personal-expressions/${id(expressionId)}`, body);
export const deletePersonalExpression = (host: ProfileHost, expressionId: string) => on(host).delete(`/api/profile/personal-expressions/${id(expressionId)}`);
export const startYoutubeVerification = (host: ProfileHost, body: Json) => on(host).post<Json>('/api/profile/social-links/youtube/verify/start', body);
export const youtubeVerificationStatus = (host: ProfileHost, verificationId: string) => on(host).get<Json>(`/api/profile/social-links/youtube/verify/${id(verificationId)}/status`);
export const youtubeSocialMetadata = (host: ProfileHost, params: Json) => on(host).get<Json>('/api/profile/social-metadata/youtube', params);
