// Session endpoints of both services. The sign-in flows themselves live in src/session.
import { AUTH_BASE } from '../../config/authBase';
import { plainHttp } from '../httpClient';
import { api, createApi } from '../realmClient';
import { central } from './central';

export type Json = Record<string, unknown>;

// Central
export const loginCentral = (username: string, totpCode: string) => plainHttp.post<Json>(`${AUTH_BASE}/api/login`, { username, totpCode }).then((r) => r.data);
export const refreshCentralToken = (token: string) => plainHttp.post<{ token: string }>(`${AUTH_BASE}/api/login/refresh`, { token }).then((r) => r.data);
export const startCentralRegistration = (username: string, captchaToken: string | null) => plainHttp.post<Json>(`${AUTH_BASE}/api/register/start`, { username, captchaToken }).then((r) => r.data);
export const confirmCentralRegistration = (pendingId: string, totpCode: string) => plainHttp.post<Json>(`${AUTH_BASE}/api/register/confirm`, { pendingId, totpCode }).then((r) => r.data);
export const getCaptchaConfig = () => plainHttp.get<{ enabled: boolean; siteKey: string }>(`${AUTH_BASE}/api/register/hcaptcha-config`).then((r) => r.data);
export const getCentralVersion = () => plainHttp.get<{ version?: string }>(`${AUTH_BASE}/api/version`).then((r) => r.data);
export const getServerList = () => central.get<{ payload: string | null; iv: string | null }>('/api/servers');
export const syncServerList = (payload: string, iv: string) => central.post('/api/servers/sync', { payload, iv });

// Realm
const realmUrl = (serverUrl: string, path: string) => `${serverUrl}${path}`;
export const getServerInfo = (serverUrl: string) => plainHttp.get<Json>(realmUrl(serverUrl, '/api/server')).then((r) => r.data);
export const getServerIdentity = (serverUrl: string) => plainHttp.get<{ realmInstanceId: string; realmKeyFingerprint: string }>(realmUrl(serverUrl, '/api/server/identity')).then((r) => r.data);
export const requestIdentityAttestation = (serverUrl: string) => createApi(serverUrl).post<{ attestation: unknown }>('/api/server/identity/attestation', {}).then((r) => r.data);
export const storeNotificationGrant = (serverUrl: string, body: { grantId: string; centralUserId: unknown; grant: unknown }) =>
  createApi(serverUrl).post('/api/server/notification-grants', body).then((r) => r.data);
export const loginLocal = (serverUrl: string, username: string, password: string) => plainHttp.post<Json>(realmUrl(serverUrl, '/api/auth/login'), { username, password }).then((r) => r.data);
export const registerLocal = (serverUrl: string, username: string, password: string) => plainHttp.post<Json>(realmUrl(serverUrl, '/api/auth/register'), { username, password }).then((r) => r.data);
export const exchangeCentralToken = (serverUrl: string, token: string, inviteCode?: string | null) =>
  plainHttp.post<Json>(realmUrl(serverUrl, '/api/auth/central'), { token, ...(inviteCode ? { inviteCode } : {}) }).then((r) => r.data);
export const leaveRealm = () => api.post('/api/auth/leave', {});
export const getRealmMe = () => api.get<{ token: string; user: Json }>('/api/auth/me');
export const getNeedsAdmin = (serverUrl: string) => plainHttp.get<{ needsAdmin: boolean }>(realmUrl(serverUrl, '/api/auth/needs-admin')).then((r) => r.data);
export const claimRealmAdmin = (serverUrl: string, token: string) => createApi(serverUrl).post<Json>('/api/auth/claim-admin', { token }).then((r) => r.data);
