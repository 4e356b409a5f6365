import { httpFailure } from '../../api/httpClient';

export type InviteErrorKey = 'invalid' | 'expired' | 'loadFailed' | 'acceptFailed';

/** 404 is an unknown code, 410 a spent one (the service's text wins), anything else a plain failure. */
export function inviteError(thrown: unknown, fallback: 'loadFailed' | 'acceptFailed'): { key: InviteErrorKey; text: string | null } {
  const failure = httpFailure(thrown);
  if (failure?.status === 404) return { key: 'invalid', text: null };
  if (failure?.status === 410) return { key: 'expired', text: failure.error };
  return { key: fallback, text: null };
}
