/** The shell's asset origin and the web client's dev server; the devserver adds its own origins. */
export const CLIENT_ORIGINS = ['wrenhold://app', 'http://localhost:5173', 'http://127.0.0.1:5173'];

/** The devserver's own origins, also under the name "localhost", which the client uses by default. */
export function allowedOrigins(ownOrigins: string[]): string[] {
  const aliases = ownOrigins.map((origin) => origin.replace('://127.0.0.1:', '://localhost:'));
  return [...new Set([...CLIENT_ORIGINS, ...ownOrigins, ...aliases])];
}

/** Requests without an Origin header (curl, the desktop shell's native calls, tests) are not cross-origin. */
export function isAllowedOrigin(origin: string | undefined, allowed: string[]): boolean {
  return origin === undefined || allowed.includes(origin);
}
