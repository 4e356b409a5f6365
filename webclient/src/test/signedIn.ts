// The signed-in state the screen and session tests start from, set straight into the stores: a
// local account on one realm, or a central account with realms in its server list.
import { useAuthStore, type AuthUser } from '../stores/authStore';
import { unverifiedTrust, useServerStore, type RealmServerEntry, type ServerData } from '../stores/serverStore';

export const TEST_REALM = 'http://realm.test';

/** A local account ("wren", id 1) signed in on `realm` with that realm's own token. */
export function signInLocal({ realm = TEST_REALM, token = 'local', user = {} }: { realm?: string; token?: string; user?: Partial<AuthUser> } = {}): void {
  useAuthStore.setState({ isAuthenticated: true, token, serverUrl: realm, user: { id: '1', username: 'wren', accountType: 'local', ...user } });
}

/** A trusted realm of a central account's server list, with a realm token of its own. */
export function realmEntry(url: string, change: Partial<RealmServerEntry> = {}): RealmServerEntry {
  return {
    url,
    name: url,
    icon: null,
    token: `token-${url}`,
    info: { name: url },
    prefs: { muted: false, badgeMode: 'all', mentionScope: 'everyone' },
    realmTrust: { ...unverifiedTrust(), state: 'trusted' },
    ...change,
  };
}

interface CentralSignIn {
  token?: string;
  syncKey?: string;
  user?: Partial<AuthUser>;
  /** Server store fields set with the account (its list, the realm shown, whose list it is). */
  servers?: Partial<Pick<ServerData, 'servers' | 'activeServerUrl' | 'listOwner'>>;
}

/** A central account ("wren", id 1) signed in, with the server store fields given. */
export function signInCentral({ token = 'central', syncKey, user = {}, servers }: CentralSignIn = {}): void {
  useAuthStore.setState({ isAuthenticated: true, token, ...(syncKey === undefined ? {} : { syncKey }), user: { id: '1', username: 'wren', accountType: 'central', ...user } });
  if (servers) useServerStore.setState(servers);
}
