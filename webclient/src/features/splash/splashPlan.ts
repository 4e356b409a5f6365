import { SESSION_KEYS } from '../../storage/keys';
import { readItem, removeItem } from '../../storage/webStorage';

export const SPLASH_FADE_START_MS = 1700;
export const SPLASH_REMOVE_MS = 2150;
export const SPLASH_FADE_MS = 400;

const NO_SPLASH_PREFIXES = ['/invite/', '/app/invite/', '/webauthn/'];

export const isSplashFreePath = (pathname: string): boolean => NO_SPLASH_PREFIXES.some((prefix) => pathname.startsWith(prefix));

/**
 * Decided once per page load. A soft reload leaves a one-shot marker that skips the
 * splash; the marker is consumed here so the next full start shows it again.
 */
export function shouldShowSplash(pathname: string): boolean {
  const bypass = readItem('session', SESSION_KEYS.softReloadBypassSplash) === '1';
  if (bypass) removeItem('session', SESSION_KEYS.softReloadBypassSplash);
  return !bypass && !isSplashFreePath(pathname);
}
