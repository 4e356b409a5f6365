/** An http realm is never contacted from a page served over https (the browser would refuse it as mixed content anyway). */
export function isBlockedFromPage(url: string, pageProtocol: string = currentPageProtocol()): boolean {
  return pageProtocol === 'https:' && url.toLowerCase().startsWith('http://');
}

export function currentPageProtocol(): string {
  return typeof window === 'undefined' ? 'http:' : window.location.protocol;
}

export function isHttpsPage(): boolean {
  return currentPageProtocol() === 'https:';
}
