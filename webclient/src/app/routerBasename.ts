/**
 * The path the client is served under, as a router basename ("" at the root). It is the
 * build's base path (WRENHOLD_BASE_PATH), the same one every asset URL starts with.
 */
export function routerBasename(basePath: string = import.meta.env.BASE_URL): string {
  return basePath === '/' ? '' : basePath.replace(/\/$/, '');
}
