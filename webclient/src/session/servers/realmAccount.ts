import { useAuthStore, type AuthUser } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';

/**
 * What a central account is on one realm: its id there, rights, owner flag and onboarding. Realm
 * user ids repeat across realms, so these fields always belong to the realm on screen: switching
 * realms swaps them, and a realm not heard from yet leaves them unknown (no rights, no owner).
 */
export const REALM_ACCOUNT_FIELDS = ['serverUserId', 'role', 'permissions', 'isOwner', 'verified', 'onboardingCompleted', 'viewAsRole'] as const;

export type RealmAccount = Pick<AuthUser, (typeof REALM_ACCOUNT_FIELDS)[number]>;

const unknownAccount = (): RealmAccount => Object.fromEntries(REALM_ACCOUNT_FIELDS.map((field) => [field, undefined])) as RealmAccount;

function accountOf(user: AuthUser): RealmAccount {
  return Object.fromEntries(REALM_ACCOUNT_FIELDS.filter((field) => user[field] !== undefined).map((field) => [field, user[field]])) as RealmAccount;
}

const isCentral = () => useAuthStore.getState().user?.accountType === 'central';

/** Takes what a realm said about the user; it shows at once when that realm is on screen. */
export function rememberRealmAccount(url: string, fields: RealmAccount): void {
  useServerStore.setState((state) => ({ realmAccounts: { ...state.realmAccounts, [url]: { ...state.realmAccounts[url], ...fields } } }));
  if (isCentral() && useServerStore.getState().activeServerUrl === url) useAuthStore.getState().updateUser(fields);
}

/** Keeps the shown realm's fields (changed on screen too, as by finishing the welcome board) before leaving it. */
export function keepShownRealmAccount(url: string | null): void {
  const user = useAuthStore.getState().user;
  if (!url || !user || user.accountType !== 'central') return;
  useServerStore.setState((state) => ({ realmAccounts: { ...state.realmAccounts, [url]: accountOf(user) } }));
}

/** Puts the fields of `url` (unknown until that realm answers) on the signed-in user; null clears them. */
export function showRealmAccount(url: string | null): void {
  if (!isCentral()) return;
  const known = url ? useServerStore.getState().realmAccounts[url] : undefined;
  useAuthStore.getState().updateUser({ ...unknownAccount(), ...(known ?? {}) });
}
