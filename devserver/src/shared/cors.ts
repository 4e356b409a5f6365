/** The shell's asset origin and the web client's dev server; the devserver adds its own origins. */
export const CLIENT_ORIGINS = ['wrenhold://app', 'http://localhost:5173', 'http://127.0.0.1:5173'];

/**
 * Request headers the web client sends cross-origin: its token, JSON bodies, the desktop shell's
 * marker, a one-time code for actions that ask for one, and the size of a file about to be sent
 * (with the owner's choice to pass the upload limit).
 */
export const CLIENT_REQUEST_HEADERS = ['Authorization', 'Content-Type', 'X-Wrenhold-Client', 'X-TOTP-Code', 'X-Wrenhold-File-Size', 'X-Wrenhold-Bypass-Upload-Limit'];

/** Response headers the web client reads cross-origin. */
export const CLIENT_READABLE_HEADERS = ['x-app-version', 'x-has-more', 'retry-after'];

/**
 * More origins from `WRENHOLD_ALLOWED_ORIGINS` (comma-separated), for a client served from
 * somewhere else, such as the end-to-end tests' static server. Only exact http(s) origins count.
 */
export function extraOrigins(env: NodeJS.ProcessEnv = process.env): string[] {
  return (env.WRENHOLD_ALLOWED_ORIGINS ?? '')
    .split(',')
    .map((origin) => origin.trim())
    .filter((origin) => /^https?:\/\/[^/\s]+$/.test(origin));
}

/** The devserver's own origins, also under the name "localhost", which the client uses by default. */
export function allowedOrigins(ownOrigins: string[]): string[] {
  const aliases = ownOrigins.map((origin) => origin.replace('://127.0.0.1:', '://localhost:'));
  return [...new Set([...CLIENT_ORIGINS, ...extraOrigins(), ...ownOrigins, ...aliases])];
}

/** Requests without an Origin header (curl, the desktop shell's native calls, tests) are not cross-origin. */
export function isAllowedOrigin(origin: string | undefined, allowed: string[]): boolean {
  return origin === undefined || allowed.includes(origin);
}
