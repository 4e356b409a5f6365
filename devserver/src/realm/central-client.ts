/** What the central service says about a central token handed to this realm. */
export type CentralVerdict =
  | { kind: 'valid'; id: number; username: string; avatar: string | null; displayName: string | null }
  | { kind: 'invalid' }
  | { kind: 'unreachable' };

/** Asks the central service who a central token belongs to; the realm never trusts the token's own claims. */
export async function verifyCentralToken(centralUrl: string, token: string): Promise<CentralVerdict> {
  let response: Response;
  try {
    response = await fetch(new URL('/api/profile/me', centralUrl), {
      headers: { authorization: `Bearer ${token}` },
      signal: AbortSignal.timeout(5000),
    });
  } catch {
    return { kind: 'unreachable' };
  }
  if (response.status === 401 || response.status === 403) return { kind: 'invalid' };
  if (!response.ok) return { kind: 'unreachable' };
  try {
    const body = (await response.json()) as { id?: unknown; username?: unknown; avatar?: unknown; display_name?: unknown };
    if (typeof body.id !== 'number' || typeof body.username !== 'string') return { kind: 'unreachable' };
    return {
      kind: 'valid',
      id: body.id,
      username: body.username,
      avatar: typeof body.avatar === 'string' ? body.avatar : null,
      displayName: typeof body.display_name === 'string' ? body.display_name : null,
    };
  } catch {
    return { kind: 'unreachable' };
  }
}
