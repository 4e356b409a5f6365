const LOOPBACK_HOSTS = new Set(['localhost', '127.0.0.1']);

function parse(address: string | null | undefined): URL | null {
  if (!address) return null;
  try {
    return new URL(address);
  } catch {
    return null;
  }
}

const isLoopback = (url: URL) => LOOPBACK_HOSTS.has(url.hostname);
const isHttp = (url: URL | null): url is URL => url !== null && (url.protocol === 'http:' || url.protocol === 'https:');
const onOrigin = (origin: string, code: string) => `${origin.replace(/\/+$/, '')}/invite/${encodeURIComponent(code)}`;

export interface InviteAddresses {
  code: string;
  centralUrl?: string | null;
  directUrl?: string | null;
}

/**
 * The link to share for an invite. It has to open for somebody outside this window: the desktop
 * page's own origin (wrenhold://) opens nowhere else, so it is used only when it is http(s). The
 * service's central address comes first, then the realm's own; a central address on a loopback host
 * is useless to people reached from a public page, who get a link on that page's origin instead.
 */
export function chooseInviteLink(invite: InviteAddresses, pageOrigin: string, realmUrl: string): string {
  const page = parse(pageOrigin);
  const central = parse(invite.centralUrl);
  const direct = parse(invite.directUrl);
  const httpPage = isHttp(page);
  const pageIsLoopback = httpPage && isLoopback(page);
  if (isHttp(central) && (!isLoopback(central) || pageIsLoopback)) return central.href;
  // A loopback central address, seen from a page elsewhere.
  if (isHttp(central) && httpPage) return onOrigin(page.origin, invite.code);
  if (isHttp(direct)) return direct.href;
  if (isHttp(central)) return central.href;
  if (httpPage) return onOrigin(page.origin, invite.code);
  return onOrigin(realmUrl, invite.code);
}
