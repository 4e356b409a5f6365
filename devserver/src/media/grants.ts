import jwt from 'jsonwebtoken';

/** The room rights a media token carries, in the shape media clients know. */
export interface VideoGrant {
  room: string;
  roomJoin: boolean;
  canPublish: boolean;
  canSubscribe: boolean;
  canPublishData: boolean;
  /** Empty means every source. */
  canPublishSources: string[];
}

export interface MediaTokenClaims {
  identity: string;
  name: string;
  metadata: string;
  video: VideoGrant;
  /** Set on stream keys of the WHIP ingress: the publisher may only push media in. */
  ingressId?: string;
  /** When the grant was signed, in milliseconds: read from verified tokens, set by the signer. */
  issuedAtMs?: number;
}

export const MEDIA_TOKEN_ISSUER = 'wrenhold-media';
export const MAX_TOKEN_LIFETIME_SECONDS = 24 * 60 * 60;

export function signMediaToken(secret: string, claims: MediaTokenClaims, lifetimeSeconds: number): string {
  // The issue time to the millisecond, beside the standard whole-second one, tells grants made
  // just before a revocation from those made just after it (a kicked member who came back).
  const payload: Record<string, unknown> = { sub: claims.identity, name: claims.name, metadata: claims.metadata, video: claims.video, iatMs: Date.now() };
  if (claims.ingressId) payload.ingress = { id: claims.ingressId };
  return jwt.sign(payload, secret, {
    algorithm: 'HS256',
    issuer: MEDIA_TOKEN_ISSUER,
    expiresIn: Math.min(lifetimeSeconds, MAX_TOKEN_LIFETIME_SECONDS),
  });
}

export type TokenCheck = { ok: true; claims: MediaTokenClaims } | { ok: false; reason: string };

const isString = (value: unknown): value is string => typeof value === 'string';

/**
 * Verifies a media token: signature (HS256 only), issuer, expiry and the grant's shape. The
 * reasons are what a refused client is told.
 */
export function verifyMediaToken(secret: string, token: string | null | undefined): TokenCheck {
  if (!token) return { ok: false, reason: 'no access token' };
  let decoded: unknown;
  try {
    decoded = jwt.verify(token, secret, { algorithms: ['HS256'], issuer: MEDIA_TOKEN_ISSUER });
  } catch (error) {
    const expired = error instanceof jwt.TokenExpiredError;
    return { ok: false, reason: expired ? 'access token expired' : 'invalid access token' };
  }
  if (typeof decoded !== 'object' || decoded === null) return { ok: false, reason: 'invalid access token' };
  const payload = decoded as Record<string, unknown>;
  const video = payload.video as Record<string, unknown> | undefined;
  if (!isString(payload.sub) || payload.sub === '' || typeof video !== 'object' || video === null || !isString(video.room) || video.room === '') {
    return { ok: false, reason: 'access token has no room grant' };
  }
  const sources = Array.isArray(video.canPublishSources) ? video.canPublishSources.filter(isString) : [];
  const ingress = payload.ingress as Record<string, unknown> | undefined;
  return {
    ok: true,
    claims: {
      identity: payload.sub,
      name: isString(payload.name) ? payload.name : payload.sub,
      metadata: isString(payload.metadata) ? payload.metadata : '',
      video: {
        room: video.room,
        roomJoin: video.roomJoin === true,
        canPublish: video.canPublish === true,
        canSubscribe: video.canSubscribe === true,
        canPublishData: video.canPublishData === true,
        canPublishSources: sources,
      },
      ingressId: ingress && isString(ingress.id) ? ingress.id : undefined,
      issuedAtMs: typeof payload.iatMs === 'number' ? payload.iatMs : typeof payload.iat === 'number' ? payload.iat * 1000 : undefined,
    },
  };
}
