import jwt from 'jsonwebtoken';

export interface TokenSigner {
  sign(payload: Record<string, unknown>, expiresInSeconds: number): string;
  /** Returns the payload, or null for anything that is not a valid, unexpired token of this signer. */
  verify<T extends Record<string, unknown>>(token: string): (T & { exp?: number; iat?: number }) | null;
}

export function createTokenSigner(secret: string, issuer: string): TokenSigner {
  return {
    sign(payload, expiresInSeconds) {
      return jwt.sign(payload, secret, { algorithm: 'HS256', expiresIn: expiresInSeconds, issuer });
    },
    verify(token) {
      try {
        const decoded = jwt.verify(token, secret, { algorithms: ['HS256'], issuer });
        return typeof decoded === 'object' ? (decoded as never) : null;
      } catch {
        return null;
      }
    },
  };
}

/** Extracts the bearer token of an Authorization header. */
export function bearerToken(header: string | string[] | undefined): string | null {
  const value = Array.isArray(header) ? header[0] : header;
  if (!value) return null;
  const match = /^Bearer\s+(\S+)$/i.exec(value.trim());
  return match ? match[1] : null;
}
