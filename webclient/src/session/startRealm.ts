import { normalizeRealmUrl } from './realmUrl';

/**
 * The realm this start opens on, when the desktop program was asked for one (`./wrenhold run`
 * hands over its local realm as `?realm=` on the entry page). It is taken off the address at
 * once, so a reload or a later start does not open it again; nothing of it is stored.
 */
export function takeStartRealm(location: Pick<Location, 'search' | 'pathname' | 'hash'> = window.location, history: Pick<History, 'replaceState' | 'state'> = window.history): string | null {
  const params = new URLSearchParams(location.search);
  const realm = params.get('realm');
  if (realm === null) return null;
  params.delete('realm');
  const rest = params.toString();
  history.replaceState(history.state, '', `${location.pathname}${rest ? `?${rest}` : ''}${location.hash}`);
  return normalizeRealmUrl(realm);
}
