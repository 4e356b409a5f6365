const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Random base-36 text from the platform's secure generator. */
function randomBase36(length: number): string {
  const bytes = new Uint8Array(length);
  crypto.getRandomValues(bytes);
  // 252 is the largest multiple of 36 below 256; rejecting above it keeps every character equally likely.
  let out = '';
  while (out.length < length) {
    for (const byte of bytes) {
      if (byte < 252 && out.length < length) out += BASE36[byte % 36];
    }
    crypto.getRandomValues(bytes);
  }
  return out;
}

/** The id an unconfirmed message carries until the realm's broadcast replaces it. */
export function createClientNonce(nowMs: number = Date.now()): string {
  return `n_${nowMs.toString(36)}_${randomBase36(8)}`;
}

export const CLIENT_NONCE_PATTERN = /^n_[0-9a-z]+_[0-9a-z]{8}$/;
