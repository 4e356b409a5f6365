// Which origins the renderer may ask for expression manifests and link previews. Only
// http(s); inside the desktop shell a loopback or private-network origin only when it is
// the central service or a realm the user has joined, so that a message cannot make the
// desktop program probe the user's own network.
import { isDesktopShell } from '../../bridge/desktopBridge';
import { AUTH_BASE } from '../../config/authBase';
import { useServerStore } from '../../stores/serverStore';
import { httpOrigin } from './normaliseEmoteCodes';

const extraTrusted = new Set<string>();

/** The realm a text is shown in counts as joined. */
export function trustOrigin(address: string | null | undefined): void {
  const origin = address ? httpOrigin(address) : null;
  if (origin) extraTrusted.add(origin);
}

function isPrivateHost(hostname: string): boolean {
  const host = hostname.replace(/^\[|\]$/g, '').toLowerCase();
  if (host === 'localhost' || host.endsWith('.localhost') || host === '::1' || host === '::' || host === '0.0.0.0') return true;
  if (/^(fc|fd)[0-9a-f]{2}:/.test(host) || host.startsWith('fe80:') || host.startsWith('::ffff:')) return true;
  const v4 = host.match(/^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/);
  if (!v4) return false;
  const [a, b] = [Number(v4[1]), Number(v4[2])];
  return a === 127 || a === 10 || a === 0 || (a === 169 && b === 254) || (a === 172 && b >= 16 && b <= 31) || (a === 192 && b === 168) || (a === 100 && b >= 64 && b <= 127);
}

function isTrusted(origin: string): boolean {
  if (origin === httpOrigin(AUTH_BASE) || extraTrusted.has(origin)) return true;
  return useServerStore.getState().servers.some((server) => httpOrigin(server.url) === origin);
}

/** Whether `address` may be fetched by the renderer. */
export function mayFetch(address: string, desktop: boolean = isDesktopShell()): boolean {
  const origin = httpOrigin(address);
  if (!origin) return false;
  if (!desktop) return true;
  return !isPrivateHost(new URL(origin).hostname) || isTrusted(origin);
}

export function resetTrustedOriginsForTest(): void {
  extraTrusted.clear();
}
