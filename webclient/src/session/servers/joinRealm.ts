import { httpFailure, plainHttp } from '../../api/httpClient';
import { isBlockedFromPage, isHttpsPage } from '../../api/pageSecurity';
import { BlockedRealmError } from '../../api/realmClient';
import { currentCentralToken } from '../../stores/authStore';
import { findServer, useServerStore, type RealmServerEntry } from '../../stores/serverStore';
import { realmUrlForPage } from '../realmUrl';
import { sessionText } from '../sessionText';
import { realmFields } from '../sessionUser';
import { copyCentralPictures } from './pictureCopy';
import { rememberRealmAccount } from './realmAccount';
import { checkRealmIdentity, markRealmChanged, verifyRealmTrust } from './realmTrust';
import { newServerEntry } from './serverEntry';
import { persistServers, whenServerListReady } from './serverListSync';
import { switchServer } from './switchServer';

const REQUEST_TIMEOUT_MS = 15_000;

export type JoinResult = { ok: true; url: string } | { ok: false; error: string };

function centralExchangeError(thrown: unknown, url: string): string {
  const failure = httpFailure(thrown);
  if (failure?.status === 403) {
    if (/removed from (this )?server/i.test(failure.error ?? '')) return sessionText('removedFromServer');
    return failure.error ?? sessionText('decentralOnly');
  }
  if ((!failure || failure.status === 0) && isHttpsPage()) {
    return sessionText(url.startsWith('http://') ? 'centralAuthHttpOnly' : 'centralAuthHttpsFailed');
  }
  return failure?.error ?? sessionText('joinFailed');
}

/** Trades the central token for this realm's own token. */
export async function exchangeCentralToken(url: string, inviteCode?: string | null): Promise<{ token: string; user: Record<string, unknown> }> {
  if (isBlockedFromPage(url)) throw new BlockedRealmError(url);
  const response = await plainHttp.post<{ token?: unknown; user?: Record<string, unknown> }>(
    `${url}/api/auth/central`,
    { token: currentCentralToken(), ...(inviteCode ? { inviteCode } : {}) },
    { timeout: REQUEST_TIMEOUT_MS },
  );
  if (typeof response.data?.token !== 'string') throw new Error('The realm did not hand out a token');
  return { token: response.data.token, user: response.data.user ?? {} };
}

/** Merges what the realm knows about the signed-in central user (rights, owner flag, onboarding). */
export function applyServerAuthRefresh({ serverUrl, token, user }: { serverUrl: string; token: string; user: Record<string, unknown> }): void {
  useServerStore.getState().updateServerToken(serverUrl, token);
  rememberRealmAccount(serverUrl, realmFields(user));
}

/**
 * Joins a realm with the central account. The realm's identity is read before the central
 * token is sent; a failed join leaves the server list as it was.
 */
export async function addServer(input: string, options: { inviteCode?: string | null } = {}): Promise<JoinResult> {
  const url = realmUrlForPage(input);
  if (!url) return { ok: false, error: sessionText('invalidUrl') };
  await whenServerListReady();
  if (!useServerStore.getState().listAvailable) return { ok: false, error: sessionText('listUnavailable') };
  if (findServer(url)) {
    await switchServer(url);
    return { ok: true, url };
  }
  let info: Record<string, unknown>;
  try {
    info = (await plainHttp.get<Record<string, unknown>>(`${url}/api/server`, { timeout: REQUEST_TIMEOUT_MS })).data ?? {};
  } catch {
    if (!isHttpsPage()) return { ok: false, error: sessionText('couldNotConnect') };
    return { ok: false, error: sessionText(url.startsWith('http://') ? 'joinHttpOnly' : 'joinHttpsUnreachable') };
  }
  const identity = await checkRealmIdentity(url);
  if (identity.kind === 'failed') return { ok: false, error: sessionText('joinFailed') };
  let exchanged: { token: string; user: Record<string, unknown> };
  try {
    exchanged = await exchangeCentralToken(url, options.inviteCode);
  } catch (thrown) {
    return { ok: false, error: centralExchangeError(thrown, url) };
  }
  if (findServer(url)) return { ok: true, url };
  const entry: RealmServerEntry = newServerEntry(url, info, exchanged.token);
  entry.realmTrust = { ...entry.realmTrust, seenIdentity: identity.identity, lastSeenAt: Date.now() };
  const store = useServerStore.getState();
  store.patch({ servers: [...store.servers, entry], serverLayout: [...store.serverLayout, { type: 'server', url }] });
  store.setServerStatus(url, 'reconnecting');
  void copyCentralPictures(url);
  await verifyRealmTrust(url);
  persistServers();
  await switchServer(url);
  return { ok: true, url };
}

/**
 * After the list loads, each realm gets a fresh realm token for the central account, but only
 * once it has shown the identity the user approved. A realm in the "changed" state, or one
 * that now answers with another identity, is never sent the central token.
 */
export async function refreshRealmTokens(): Promise<void> {
  const servers = useServerStore.getState().servers;
  await Promise.all(
    servers.map(async (server) => {
      // An http realm is never contacted from an https page; it shows as blocked when opened.
      if (isBlockedFromPage(server.url)) return;
      const identity = await checkRealmIdentity(server.url);
      if (identity.kind === 'changed') {
        markRealmChanged(server.url, identity.identity);
        return;
      }
      if (identity.kind === 'failed') return;
      try {
        const exchanged = await exchangeCentralToken(server.url);
        applyServerAuthRefresh({ serverUrl: server.url, ...exchanged });
      } catch {
        // The stored realm token stays; the realm may be down for a while.
      }
      await verifyRealmTrust(server.url);
    }),
  );
  persistServers();
}

/** The user approved a realm's new identity in the trust prompt: sign in there again and trust it. */
export async function approveChangedRealm(url: string): Promise<JoinResult> {
  const entry = findServer(url);
  if (!entry) return { ok: false, error: sessionText('joinFailed') };
  try {
    const exchanged = await exchangeCentralToken(url);
    useServerStore.getState().updateServer(url, { token: exchanged.token });
  } catch (thrown) {
    return { ok: false, error: centralExchangeError(thrown, url) };
  }
  const state = await verifyRealmTrust(url, true);
  if (state !== 'trusted') return { ok: false, error: findServer(url)?.realmTrust.lastError ?? sessionText('joinFailed') };
  persistServers();
  await switchServer(url);
  return { ok: true, url };
}
