/** Every scope a bot can ask a user for, in the order they are listed. */
export const CONSENT_SCOPES = ['interactions', 'profile', 'mentions', 'private_messages'] as const;
export type ConsentScope = (typeof CONSENT_SCOPES)[number];
export type ConsentDecision = 'allowed' | 'denied';

export const isConsentScope = (value: string): value is ConsentScope => (CONSENT_SCOPES as readonly string[]).includes(value);

/** The scopes a consent request names, known ones only, "interactions" when it names none. */
export function requestedConsentScopes(scopes: readonly string[] | null | undefined): ConsentScope[] {
  const known = CONSENT_SCOPES.filter((scope) => scopes?.includes(scope));
  return known.length > 0 ? known : ['interactions'];
}

/** A scope is granted only with "Allow" and while its box is checked; a denial grants nothing. */
export function consentRequestBody(decision: ConsentDecision, scopes: readonly ConsentScope[], checked: Partial<Record<ConsentScope, boolean>>) {
  return { decision, scopes: Object.fromEntries(scopes.map((scope) => [scope, decision === 'allowed' && checked[scope] === true])) };
}
