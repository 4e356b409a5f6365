export const CONSENT_SCOPES = ['interactions', 'profile', 'mentions', 'private_messages'] as const;
export type ConsentScope = (typeof CONSENT_SCOPES)[number];

/** Stored scope lists always ask for interactions and name nothing unknown. */
export function normalizeScopes(scopes: readonly string[]): ConsentScope[] {
  const wanted = new Set<string>(['interactions', ...scopes]);
  return CONSENT_SCOPES.filter((scope) => wanted.has(scope));
}

export function parseScopes(text: string): ConsentScope[] {
  try {
    const value = JSON.parse(text);
    return normalizeScopes(Array.isArray(value) ? value.filter((entry) => typeof entry === 'string') : []);
  } catch {
    return ['interactions'];
  }
}

export function parseGranted(text: string): Partial<Record<ConsentScope, boolean>> {
  try {
    const value = JSON.parse(text);
    if (!value || typeof value !== 'object') return {};
    return Object.fromEntries(CONSENT_SCOPES.map((scope) => [scope, value[scope] === true]));
  } catch {
    return {};
  }
}
