import { authApi } from '../centralClient';
import { plainHttp } from '../httpClient';
import { api } from '../realmClient';
import { AUTH_BASE } from '../../config/authBase';

export const INVITE_CODE_PATTERN = /^[A-Za-z0-9_-]{4,128}$/;

export interface CentralInvite {
  code: string;
  serverUrl: string;
  serverName: string;
  maxUses: number | null;
  uses: number;
  expiresAt: number | null;
}

/** Central: the invite behind a code (no account needed). */
export async function getCentralInvite(code: string): Promise<CentralInvite> {
  const response = await plainHttp.get<{ invite: CentralInvite }>(`${AUTH_BASE}/api/invites/${encodeURIComponent(code)}`, { timeout: 15_000 });
  return response.data.invite;
}

/** Central: uses the invite for the signed-in account and names the realm to join. */
export async function acceptCentralInvite(code: string): Promise<{ serverUrl: string; invite?: CentralInvite }> {
  return (await authApi.post<{ serverUrl: string; invite?: CentralInvite }>(`/api/invites/${encodeURIComponent(code)}/accept`, {})).data;
}

// Publishing the realm's invites to discovery (the list and creation are the Realm Settings' calls).
export const publishInviteToDiscovery = (body: Record<string, unknown>) => api.post('/api/invites/discovery/publish', body);
export const inviteDiscoveryStatus = () => api.get('/api/invites/discovery/status');
export const unpublishInviteFromDiscovery = () => api.delete('/api/invites/discovery/unpublish');
