import { runSessionCheck } from '../../api/centralSession';
import { httpFailure } from '../../api/httpClient';
import { createApi } from '../../api/realmClient';
import type { RealtimeHost, RealtimeUser, TokenExchangeResult } from '../../realtime';
import { currentCentralToken, useAuthStore } from '../../stores/authStore';
import { findServer, useServerStore } from '../../stores/serverStore';
import { useMemberStore } from '../../stores/memberStore';
import { setChannelPrefs } from '../../features/channels';
import { showToast } from '../../ui';
import { loadRealmLists } from '../realmContent';
import { persistSession } from '../sessionRecord';
import { onSignOut } from '../signOut';
import { realmFields } from '../sessionUser';
import { exchangeCentralToken } from '../servers/joinRealm';
import { checkRealmIdentity, markRealmChanged } from '../servers/realmTrust';
import { applyServerInfo } from '../servers/applyServerInfo';
import { rememberRealmAccount } from '../servers/realmAccount';
import { persistServers } from '../servers/serverListSync';
import { snapshotWithMessage } from './backgroundSnapshot';
import { publishLiveEvent } from './liveEvents';

export type Log = (message: string, detail?: unknown) => void;

/** What the host does that ends or shrinks the session; the session layer passes its own functions. */
export interface SessionActions {
  removeRealm(serverUrl: string): void;
  signOut(): void;
}

const isCentral = () => useAuthStore.getState().user?.accountType === 'central';

/** The realm that shows now: a central account's chosen realm, a local account's own. */
export function shownRealmUrl(): string | null {
  const auth = useAuthStore.getState();
  const active = useServerStore.getState().activeServerUrl;
  if (auth.user?.accountType === 'central') return active;
  return active ?? auth.serverUrl;
}

/** How a refused token exchange reads: the realm removed or banned this user, or something else went wrong. */
export function exchangeRefusal(status: number | null, error: string | null): TokenExchangeResult {
  if (status === 403 && error) {
    if (/\bbanned\b/i.test(error)) return { ok: false, reason: 'banned' };
    if (/removed from (this )?server/i.test(error)) return { ok: false, reason: 'removed' };
  }
  return { ok: false, reason: 'failed' };
}

/**
 * The session as the realtime layer sees it. Realm user ids are learnt from each realm's own
 * answer, since a central account has a different id on every realm.
 */
export function createRealtimeHost(actions: SessionActions, log: Log): RealtimeHost {
  const realmUserIds = new Map<string, string>();
  // Learnt for the account that signed out; the next one must not judge "own message" by them.
  onSignOut(() => realmUserIds.clear());

  const applyRealmMe = (serverUrl: string, answer: unknown) => {
    if (!answer || typeof answer !== 'object') return;
    const { token, user } = answer as { token?: unknown; user?: Record<string, unknown> };
    if (user && user.id != null) realmUserIds.set(serverUrl, String(user.id));
    const auth = useAuthStore.getState();
    if (auth.user?.accountType === 'central') {
      // The socket keeps its handshake; the new token is used from its next connection on.
      if (typeof token === 'string' && token) useServerStore.getState().updateServerToken(serverUrl, token);
      if (user) rememberRealmAccount(serverUrl, realmFields(user));
      return;
    }
    if (auth.serverUrl !== serverUrl) return;
    if (typeof token === 'string' && token) auth.patch({ token });
    if (user) auth.updateUser(realmFields(user));
    persistSession();
  };

  const refreshMe = (serverUrl: string) =>
    createApi(serverUrl)
      .get('/api/auth/me')
      .then((response) => applyRealmMe(serverUrl, response.data))
      .catch((error: unknown) => log('realm user refresh failed', { serverUrl, error }));

  const refreshMembers = (serverUrl: string) =>
    createApi(serverUrl)
      .get<unknown>('/api/users')
      .then((response) => {
        // Another realm's members would end up in the list on screen.
        if (Array.isArray(response.data) && shownRealmUrl() === serverUrl) useMemberStore.getState().setMembers(response.data as Record<string, unknown>[]);
      })
      .catch((error: unknown) => log('member list refresh failed', { serverUrl, error }));

  return {
    currentUser(): RealtimeUser | null {
      const { isAuthenticated, user } = useAuthStore.getState();
      if (!isAuthenticated || !user) return null;
      return { id: user.id, username: user.username, centralAccount: user.accountType === 'central' };
    },
    realmUserId(serverUrl) {
      const learnt = realmUserIds.get(serverUrl);
      if (learnt) return learnt;
      const user = useAuthStore.getState().user;
      if (!user) return null;
      if (user.accountType !== 'central') return user.id;
      return shownRealmUrl() === serverUrl && user.serverUserId != null ? String(user.serverUserId) : null;
    },
    realmToken(serverUrl) {
      const auth = useAuthStore.getState();
      if (auth.user?.accountType === 'central') return findServer(serverUrl)?.token ?? null;
      return auth.serverUrl === serverUrl ? auth.token : null;
    },
    centralToken: () => currentCentralToken(),
    activeRealmUrl: shownRealmUrl,
    joinedRealmUrls() {
      if (isCentral()) return useServerStore.getState().servers.map((server) => server.url);
      const own = useAuthStore.getState().serverUrl;
      return own ? [own] : [];
    },
    setRealmStatus: (serverUrl, status) => useServerStore.getState().setServerStatus(serverUrl, status),
    async exchangeCentralToken(serverUrl) {
      // A refused handshake may come from someone else now answering at the address: the
      // central token goes only to the identity the user approved, as on every other exchange.
      const identity = await checkRealmIdentity(serverUrl);
      if (identity.kind === 'changed') {
        markRealmChanged(serverUrl, identity.identity);
        return { ok: false, reason: 'untrusted' };
      }
      if (identity.kind === 'failed') return { ok: false, reason: 'failed' };
      try {
        const { token, user } = await exchangeCentralToken(serverUrl);
        applyRealmMe(serverUrl, { token, user });
        return { ok: true, token };
      } catch (thrown) {
        const failure = httpFailure(thrown);
        return exchangeRefusal(failure?.status ?? null, failure?.error ?? null);
      }
    },
    storeRealmToken(serverUrl, token) {
      useServerStore.getState().updateServerToken(serverUrl, token);
      persistServers();
    },
    removeRealm: (serverUrl) => actions.removeRealm(serverUrl),
    signOut: () => actions.signOut(),
    runSessionCheck: () => void runSessionCheck(),
    mentionSettings(serverUrl) {
      const entry = findServer(serverUrl);
      const auth = useAuthStore.getState();
      const info = entry?.info ?? (auth.serverUrl === serverUrl ? auth.serverInfo : null);
      const alias = typeof info?.mentionAlias === 'string' && info.mentionAlias.trim() ? info.mentionAlias : null;
      return { alias, scope: entry?.prefs.mentionScope ?? 'everyone' };
    },
    onRealmConnected(serverUrl) {
      void refreshMembers(serverUrl);
      void refreshMe(serverUrl);
      publishLiveEvent('realm:connected', null, serverUrl, log);
    },
    onPermissionsChanged(serverUrl) {
      void refreshMe(serverUrl);
      void refreshMembers(serverUrl);
      if (shownRealmUrl() === serverUrl) void loadRealmLists(serverUrl, true).catch((error: unknown) => log('channel list refresh failed', error));
    },
    onServerInfo(serverUrl, info) {
      applyServerInfo(serverUrl, info, shownRealmUrl());
    },
    markChannelRead(serverUrl, channelId, lastReadAt) {
      // The same save as opening the channel: the realm's prefs, and the central read stream for a central account.
      void setChannelPrefs(serverUrl, channelId, { lastReadAt }).then((result) => {
        if (!result.ok) log('marking the channel read failed', { serverUrl, channelId, error: result.error });
      });
    },
    onBackgroundMessage(serverUrl, message, counts) {
      useServerStore.setState((state) => ({ snapshots: { ...state.snapshots, [serverUrl]: snapshotWithMessage(state.snapshots[serverUrl], message, counts) } }));
    },
    onRealmEvent(serverUrl, event, payload) {
      publishLiveEvent(event, payload, serverUrl, log);
    },
    alert: (message) => void showToast(message, 'error'),
    rejoin(kind, serverUrl, channelId) {
      // Joining voice or a theater needs the media set-up of the voice screens, which listen for
      // this; the record stays until the join succeeds, and the prompt offers it again if not.
      log('rejoin requested', { kind, serverUrl, channelId });
      publishLiveEvent('realtime:rejoin', { kind, channelId }, serverUrl, log);
    },
  };
}
