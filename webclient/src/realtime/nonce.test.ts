import { describe, expect, it } from 'vitest';
import { CLIENT_NONCE_PATTERN, createClientNonce } from './nonce';

describe('createClientNonce', () => {
  it.each([
    [0, 'n_0_'],
    [35, 'n_z_'],
    [1_765_800_000_000, `n_${(1_765_800_000_000).toString(36)}_`],
  ])('writes the time %d in base 36', (now, prefix) => {
    const nonce = createClientNonce(now);
    expect(nonce.startsWith(prefix)).toBe(true);
    expect(nonce.slice(prefix.length)).toMatch(/^[0-9a-z]{8}$/);
    expect(nonce).toMatch(CLIENT_NONCE_PATTERN);
  });

  it('differs between two sends in the same millisecond', () => {
    const nonces = new Set(Array.from({ length: 200 }, () => createClientNonce(1000)));
    expect(nonces.size).toBe(200);
  });
});
