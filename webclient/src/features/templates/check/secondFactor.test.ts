import { describe, expect, it } from 'vitest';
import { secondFactor, typedToken, typedTotp } from './secondFactor';

describe('the second factor of an import', () => {
  it.each([
    ['a central owner with six digits', 'central', '123456', { ok: true, body: { totp: '123456' } }],
    ['a central owner with five digits', 'central', '12345', { ok: false, error: 'templates.confirm.totpInvalid' }],
    ['a central owner with a token instead', 'central', 'ABCDEFGH', { ok: false, error: 'templates.confirm.totpInvalid' }],
    ['a local owner with a console token', 'local', 'K7M2PQ9Z', { ok: true, body: { verificationToken: 'K7M2PQ9Z' } }],
    ['a local owner with a blank token', 'local', '   ', { ok: false, error: 'templates.confirm.tokenMissing' }],
  ] as const)('%s', (_name, accountType, value, expected) => {
    expect(secondFactor(accountType, value)).toEqual(expected);
  });

  it.each([
    ['the token is upper-cased and cut at eight', typedToken('abcd1234xyz'), 'ABCD1234'],
    ['the code keeps digits only, at most six', typedTotp('12 a34-5678'), '123456'],
  ])('%s', (_name, typed, expected) => {
    expect(typed).toBe(expected);
  });
});
