// The second factor a template import asks for: a local owner reads a one-time token from the
// realm server's console, a central owner types a code from their authenticator.

export type SecondFactor = { ok: true; body: { verificationToken: string } | { totp: string } } | { ok: false; error: string };

export const TOKEN_LENGTH = 8;
export const TOTP_LENGTH = 6;

/** The token field upper-cases as typed and keeps at most eight characters. */
export const typedToken = (input: string): string => input.toUpperCase().slice(0, TOKEN_LENGTH);

/** The code field keeps digits only, at most six. */
export const typedTotp = (input: string): string => input.replace(/\D/g, '').slice(0, TOTP_LENGTH);

/** Refusals come back as text keys of this area's locale. */
export function secondFactor(accountType: 'local' | 'central', value: string): SecondFactor {
  if (accountType === 'central') {
    return /^\d{6}$/.test(value) ? { ok: true, body: { totp: value } } : { ok: false, error: 'templates.confirm.totpInvalid' };
  }
  const token = value.trim();
  return token ? { ok: true, body: { verificationToken: token } } : { ok: false, error: 'templates.confirm.tokenMissing' };
}
