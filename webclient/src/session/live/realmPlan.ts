import { isBlockedFromPage } from '../../api/pageSecurity';
import type { AuthData } from '../../stores/authStore';
import type { ServerData } from '../../stores/serverStore';

/** Which realm sockets the session wants open, with the token each handshake carries. */
export interface RealmPlan {
  /** Realm URL to realm token. */
  realms: Map<string, string>;
  /** The realm on screen, or null (a central account's home). */
  active: string | null;
}

export const EMPTY_PLAN: RealmPlan = { realms: new Map(), active: null };

/**
 * A local account has one realm, its own, with the session token. A central account has a
 * socket for every joined realm that has a token and whose identity the user has not been
 * asked to approve again; an http realm is never contacted from an https page.
 */
export function planRealms(
  auth: Pick<AuthData, 'isAuthenticated' | 'user' | 'token' | 'serverUrl'>,
  servers: Pick<ServerData, 'servers' | 'activeServerUrl'>,
  options: { pageProtocol: string; centralListReady: boolean },
): RealmPlan {
  if (!auth.isAuthenticated || !auth.user) return EMPTY_PLAN;
  const realms = new Map<string, string>();
  if (auth.user.accountType === 'central') {
    if (options.centralListReady) {
      for (const server of servers.servers) {
        if (!server.token || server.realmTrust.state === 'changed' || isBlockedFromPage(server.url, options.pageProtocol)) continue;
        realms.set(server.url, server.token);
      }
    }
    const active = servers.activeServerUrl;
    return { realms, active: active && realms.has(active) ? active : null };
  }
  const own = auth.serverUrl;
  if (!own || !auth.token) return EMPTY_PLAN;
  if (!isBlockedFromPage(own, options.pageProtocol)) realms.set(own, auth.token);
  return { realms, active: realms.has(own) ? own : null };
}

/** What the socket layer is asked to do to go from one plan to the next. */
export interface PlanSteps {
  disconnect: string[];
  connect: string[];
  /** Realms whose token changed while their socket stays (used at the next handshake). */
  retoken: Array<{ url: string; token: string }>;
  /** Set when the realm on screen changed (null: none shown). */
  activate: { url: string | null } | null;
}

export function planSteps(previous: RealmPlan, next: RealmPlan): PlanSteps {
  const disconnect = [...previous.realms.keys()].filter((url) => !next.realms.has(url));
  const connect: string[] = [];
  const retoken: PlanSteps['retoken'] = [];
  for (const [url, token] of next.realms) {
    const before = previous.realms.get(url);
    if (before === undefined) connect.push(url);
    else if (before !== token) retoken.push({ url, token });
  }
  const activate = previous.active !== next.active ? { url: next.active } : null;
  return { disconnect, connect, retoken, activate };
}
