import { authApi } from '../../api/centralClient';
import { errorText, plainHttp } from '../../api/httpClient';
import { isBlockedFromPage } from '../../api/pageSecurity';
import { BlockedRealmError, createApi } from '../../api/realmClient';
import { findServer, useServerStore, type RealmIdentity, type RealmTrust } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { persistServers } from './serverListSync';
import { goHome } from './switchServer';

const REQUEST_TIMEOUT_MS = 10_000;

export async function fetchRealmIdentity(url: string): Promise<RealmIdentity> {
  if (isBlockedFromPage(url)) throw new BlockedRealmError(url);
  const response = await plainHttp.get<Record<string, unknown>>(`${url}/api/server/identity`, { timeout: REQUEST_TIMEOUT_MS });
  const { realmInstanceId, realmKeyFingerprint } = response.data ?? {};
  if (typeof realmInstanceId !== 'string' || typeof realmKeyFingerprint !== 'string') throw new Error('Realm identity is incomplete');
  return { realmInstanceId, realmKeyFingerprint };
}

export const sameIdentity = (a: RealmIdentity | null, b: RealmIdentity | null) =>
  a !== null && b !== null && a.realmInstanceId === b.realmInstanceId && a.realmKeyFingerprint === b.realmKeyFingerprint;

function setTrust(url: string, change: Partial<RealmTrust>): void {
  const entry = findServer(url);
  if (!entry) return;
  useServerStore.getState().updateServer(url, { realmTrust: { ...entry.realmTrust, ...change } });
}

/** A realm that answers with another identity than the one approved: cut off until the user decides. */
export function markRealmChanged(url: string, seen: RealmIdentity, now = Date.now()): void {
  setTrust(url, { state: 'changed', seenIdentity: seen, lastSeenAt: now });
  useServerStore.getState().setServerStatus(url, 'disconnected');
  if (useServerStore.getState().activeServerUrl === url) {
    // Left like any realm: its channels go into its snapshot and the stores are emptied for the next one.
    goHome();
    useUIStore.setState({ realmTrustPromptUrl: url });
  }
  persistServers();
}

export type IdentityCheck = { kind: 'approved' | 'new'; identity: RealmIdentity } | { kind: 'changed'; identity: RealmIdentity } | { kind: 'failed'; error: string };

/**
 * Checks who answers at a realm's address before any credential is sent there. A realm that
 * is already marked "changed" stays so until the user approves it in the trust prompt.
 */
export async function checkRealmIdentity(url: string): Promise<IdentityCheck> {
  const entry = findServer(url);
  let identity: RealmIdentity;
  try {
    identity = await fetchRealmIdentity(url);
  } catch (thrown) {
    return { kind: 'failed', error: thrown instanceof Error ? thrown.message : String(thrown) };
  }
  if (entry?.realmTrust.state === 'changed') return { kind: 'changed', identity };
  const approved = entry?.realmTrust.approvedIdentity ?? null;
  if (approved === null) return { kind: 'new', identity };
  return sameIdentity(approved, identity) ? { kind: 'approved', identity } : { kind: 'changed', identity };
}

/**
 * Confirms the realm's identity with the central service and records a notification grant.
 * `force` approves a changed identity (the user chose to trust it in the prompt).
 */
export async function verifyRealmTrust(url: string, force = false, now: () => number = Date.now): Promise<RealmTrust['state']> {
  const entry = findServer(url);
  if (!entry) return 'error';
  try {
    const identity = await fetchRealmIdentity(url);
    const approved = entry.realmTrust.approvedIdentity;
    if (!force && (entry.realmTrust.state === 'changed' || (approved && !sameIdentity(approved, identity)))) {
      markRealmChanged(url, identity, now());
      return 'changed';
    }
    if (!force && entry.realmTrust.state === 'trusted' && sameIdentity(approved, identity)) {
      setTrust(url, { seenIdentity: identity, lastSeenAt: now() });
      return 'trusted';
    }
    const realm = createApi(url);
    const { attestation } = (await realm.post<{ attestation?: unknown }>('/api/server/identity/attestation', {})).data;
    const { grant } = (await authApi.post<{ grant?: Record<string, unknown> }>('/api/notifications/realm-grants', { realmUrl: url, attestation })).data;
    if (!grant || typeof grant.id !== 'string') throw new Error('The central service did not grant notifications for this realm');
    await realm.post('/api/server/notification-grants', { grantId: grant.id, centralUserId: grant.centralUserId, grant });
    const at = now();
    setTrust(url, { state: 'trusted', approvedIdentity: identity, seenIdentity: identity, approvedAt: at, lastSeenAt: at, lastError: null });
    persistServers();
    return 'trusted';
  } catch (thrown) {
    const current = findServer(url)?.realmTrust.state;
    const lastError = errorText(thrown, thrown instanceof Error ? thrown.message : 'Trust check failed');
    setTrust(url, { state: current === 'changed' ? 'changed' : 'error', lastError });
    return current === 'changed' ? 'changed' : 'error';
  }
}
