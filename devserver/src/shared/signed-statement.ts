import { createHash, createPublicKey, verify } from 'node:crypto';
import { z } from 'zod';

/** A statement signed with a realm's Ed25519 identity key: the JSON text, the key and the signature. */
export const signedStatementSchema = z.object({
  statement: z.string().min(2).max(8192),
  publicKey: z.string().regex(/^[A-Za-z0-9+/]+={0,2}$/).max(200),
  signature: z.string().regex(/^[A-Za-z0-9+/]+={0,2}$/).max(200),
});
export type SignedStatement = z.infer<typeof signedStatementSchema>;

/** Fingerprint of a public key given as base64 SPKI DER. */
export function keyFingerprint(publicKeyBase64: string): string {
  return createHash('sha256').update(Buffer.from(publicKeyBase64, 'base64')).digest('hex');
}

/** Returns the parsed statement when the signature is valid for the enclosed key, else null. */
export function openSignedStatement(signed: SignedStatement): Record<string, unknown> | null {
  try {
    const key = createPublicKey({ key: Buffer.from(signed.publicKey, 'base64'), format: 'der', type: 'spki' });
    if (key.asymmetricKeyType !== 'ed25519') return null;
    if (!verify(null, Buffer.from(signed.statement, 'utf8'), key, Buffer.from(signed.signature, 'base64'))) return null;
    const parsed = JSON.parse(signed.statement);
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

/**
 * The devserver only ever talks to services on this machine: a URL handed in by a caller is
 * fetched only when it points at a loopback address.
 */
export function isLoopbackHttpUrl(text: string): boolean {
  try {
    const url = new URL(text);
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return false;
    const host = url.hostname.replace(/^\[|\]$/g, '');
    return host === 'localhost' || host === '::1' || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host);
  } catch {
    return false;
  }
}
