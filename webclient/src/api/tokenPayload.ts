/** The payload of a JWT (second dot-separated part, base64url with padding restored), or null. */
export function decodeTokenPayload(token: string | null | undefined): Record<string, unknown> | null {
  if (!token) return null;
  const part = token.split('.')[1];
  if (!part) return null;
  try {
    const base64 = part.replace(/-/g, '+').replace(/_/g, '/');
    const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4);
    const bytes = Uint8Array.from(atob(padded), (char) => char.charCodeAt(0));
    const value: unknown = JSON.parse(new TextDecoder().decode(bytes));
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/** Expiry in milliseconds since 1970, or null when the token carries no `exp`. */
export function tokenExpiryMs(token: string | null | undefined): number | null {
  const exp = decodeTokenPayload(token)?.exp;
  return typeof exp === 'number' && Number.isFinite(exp) ? exp * 1000 : null;
}

export function isTokenExpired(token: string | null | undefined, nowMs: number): boolean {
  const expiry = tokenExpiryMs(token);
  return expiry !== null && expiry <= nowMs;
}
