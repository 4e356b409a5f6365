/**
 * The folder the client is served from, as a router basename ("" at the root). Deep links
 * carry a <base> element naming that folder; elsewhere the document's own folder is it.
 */
export function routerBasename(baseUri: string = document.baseURI): string {
  const folder = new URL('.', baseUri).pathname;
  return folder === '/' ? '' : folder.replace(/\/$/, '');
}
