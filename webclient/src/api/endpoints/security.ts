import { AUTH_BASE } from '../../config/authBase';
import { plainHttp } from '../httpClient';
import { central, id } from './central';

type Json = Record<string, unknown>;
export type HostedFlowKind = 'register' | 'device-approval' | 'device-protection';

// Passkey sign-in (no session yet)
export const passkeyLoginOptions = (username: string) => plainHttp.post<Json>(`${AUTH_BASE}/api/security/webauthn/login-options`, { username }).then((r) => r.data);
export const passkeyLoginVerify = (username: string, credential: unknown) => plainHttp.post<Json>(`${AUTH_BASE}/api/security/webauthn/login-verify`, { username, credential }).then((r) => r.data);

// Passkeys of the signed-in account
export const passkeyRegisterOptions = (deviceId?: string) => central.get<Json>('/api/security/webauthn/register-options', deviceId ? { deviceId } : undefined);
export const passkeyRegisterVerify = (credential: unknown, name: string, deviceId?: string) => central.post<Json>('/api/security/webauthn/register-verify', { credential, name, deviceId });
export const listPasskeys = () => central.get<{ credentials: Json[] }>('/api/security/webauthn/credentials');
export const deletePasskey = (credentialId: string, downgrade = false) => central.delete(`/api/security/webauthn/credentials/${id(credentialId)}`, downgrade ? { downgrade: 1 } : undefined);

// Hosted passkey window flows (desktop shell): start and status with the session...
export const startHostedFlow = (kind: HostedFlowKind, body: Json) => central.post<{ flowId: string; url: string; alreadyTrusted?: boolean }>(`/api/security/webauthn/desktop/${kind}/start`, body);
export const hostedFlowStatus = (kind: HostedFlowKind, flowId: string) => central.get<{ status: string; error?: string }>(`/api/security/webauthn/desktop/${kind}/${id(flowId)}/status`);
// ...and the hosted page's own steps, which prove themselves with the flow secret.
const hostedStep = (kind: HostedFlowKind, step: 'options' | 'verify' | 'fail') => `${AUTH_BASE}/api/security/webauthn/desktop/${kind}-${step}`;
export const hostedFlowOptions = (kind: HostedFlowKind, flowId: string, flowSecret: string) => plainHttp.post<Json>(hostedStep(kind, 'options'), { flowId, flowSecret }).then((r) => r.data);
export const hostedFlowVerify = (kind: HostedFlowKind, flowId: string, flowSecret: string, credential: unknown) =>
  plainHttp.post<Json>(hostedStep(kind, 'verify'), { flowId, flowSecret, credential }).then((r) => r.data);
export const hostedFlowFail = (kind: HostedFlowKind, flowId: string, flowSecret: string, error: string) => plainHttp.post(hostedStep(kind, 'fail'), { flowId, flowSecret, error }).then((r) => r.data);

// Backup codes and the authenticator change
export const backupCodesStatus = () => central.get<Json>('/api/security/backup-codes/status');
export const generateBackupCodes = (body: Json = {}) => central.post<Json>('/api/security/backup-codes/generate', body);
export const revealBackupCodes = (body: Json = {}) => central.post<Json>('/api/security/backup-codes/reveal', body);
export const startAuthenticatorChange = (body: Json = {}) => central.post<Json>('/api/security/change-2fa/start', body);
export const confirmAuthenticatorChange = (body: Json) => central.post<Json>('/api/security/change-2fa/confirm', body);
