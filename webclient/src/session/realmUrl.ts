const HOSTNAME = /^(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)(?:\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)*$|^\[[0-9a-f:.]+\]$/i;
const LOCAL_HOSTS = /^(localhost|127(?:\.\d{1,3}){3}|\[::1\])(:\d+)?(\/|$)/i;

/**
 * Turns what a user typed into a realm origin: a missing scheme means http for local
 * addresses and https elsewhere; only http and https are accepted; path, query and
 * trailing slashes are dropped.
 */
export function normalizeRealmUrl(input: string): string | null {
  const trimmed = input.trim();
  if (trimmed === '' || /\s/.test(trimmed)) return null;
  const withScheme = /^[a-z][a-z0-9+.-]*:\/\//i.test(trimmed)
    ? trimmed
    : `${LOCAL_HOSTS.test(trimmed) ? 'http' : 'https'}://${trimmed}`;
  try {
    const url = new URL(withScheme);
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
    if (!HOSTNAME.test(url.hostname) || url.username !== '' || url.password !== '') return null;
    return url.origin;
  } catch {
    return null;
  }
}

/** A realm address as this page may use it: on an https page an http address is upgraded to https. */
export function realmUrlForPage(input: string, pageProtocol: string = typeof window === 'undefined' ? 'http:' : window.location.protocol): string | null {
  const url = normalizeRealmUrl(input);
  if (!url) return null;
  return pageProtocol === 'https:' && url.startsWith('http://') ? `https://${url.slice('http://'.length)}` : url;
}
