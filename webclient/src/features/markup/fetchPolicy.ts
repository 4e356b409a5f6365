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

// Names that always lead back to this machine or the local network, and the wildcard DNS
// services that answer any name with the address written into it.
const LOCAL_SUFFIXES = ['localhost', 'local', 'internal', 'lan', 'home.arpa', 'localdomain'];
const ADDRESS_IN_NAME_SUFFIXES = ['nip.io', 'sslip.io', 'xip.io', 'traefik.me', 'localtest.me', 'lvh.me', 'local.gd', 'vcap.me'];

function isPrivateV4(a: number, b: number): boolean {
  return (
    a === 127 ||
    a === 10 ||
    a === 0 ||
    (a === 169 && b === 254) ||
    (a === 172 && b >= 16 && b <= 31) ||
    (a === 192 && b === 168) ||
    (a === 100 && b >= 64 && b <= 127) ||
    // Benchmarking range, often routed to lab and virtual networks.
    (a === 198 && (b === 18 || b === 19)) ||
    // Multicast, reserved and broadcast.
    a >= 224
  );
}

const endsWithName = (host: string, name: string) => host === name || host.endsWith(`.${name}`);

export function isPrivateHost(hostname: string): boolean {
  // "localhost." is localhost: a trailing dot only marks the name as fully qualified.
  const host = hostname.replace(/^\[|\]$/g, '').toLowerCase().replace(/\.+$/, '');
  if (host === '') return true;
  if (host.includes(':')) {
    // IPv6 (already in canonical form): loopback, unspecified, unique-local, link- and site-local, and v4-mapped or -compatible.
    return host === '::1' || host === '::' || /^f[cd][0-9a-f]{2}:/.test(host) || /^fe[89ab][0-9a-f]:/.test(host) || /^fe[c-f][0-9a-f]:/.test(host) || host.startsWith('::');
  }
  const v4 = host.match(/^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/);
  if (v4) return isPrivateV4(Number(v4[1]), Number(v4[2]));
  // A name of one label is resolved on the local network (search domains, the router's names).
  if (!host.includes('.')) return true;
  if (LOCAL_SUFFIXES.some((suffix) => endsWithName(host, suffix))) return true;
  if (ADDRESS_IN_NAME_SUFFIXES.some((suffix) => endsWithName(host, suffix))) return true;
  // Other names that spell a private address inside them ("10-0-0-1.example", "127.0.0.1.example").
  for (const match of host.matchAll(/(?:^|[.-])(\d{1,3})[.-](\d{1,3})[.-](\d{1,3})[.-](\d{1,3})(?=$|[.-])/g)) {
    if (isPrivateV4(Number(match[1]), Number(match[2]))) return true;
  }
  return false;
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
