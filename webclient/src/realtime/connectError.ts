import { TOKEN_REFUSALS } from './events';

export type ConnectErrorAction =
  /** Not a token refusal: the socket's own reconnection carries on. */
  | { kind: 'ignore' }
  /** A central user's realm token was refused: get a new one from the central token first. */
  | { kind: 'exchange' }
  /** The realm says this user was removed or banned. */
  | { kind: 'remove-realm' }
  /** The token was refused again right after a fresh exchange: wait, keep the realm. */
  | { kind: 'stay-disconnected' }
  | { kind: 'sign-out' };

/**
 * What a refused realm handshake means. A stale or rotated realm token is no reason to drop
 * a central user's realm: the token is exchanged once more, and the realm leaves the list only
 * when the realm itself says the user was removed or banned.
 */
export function connectErrorAction(message: string, user: { centralAccount: boolean; exchangeTried: boolean }): ConnectErrorAction {
  const refusal = Object.values(TOKEN_REFUSALS).find((text) => text === message);
  if (!refusal) return { kind: 'ignore' };
  if (!user.centralAccount) return { kind: 'sign-out' };
  if (refusal === TOKEN_REFUSALS.removed || refusal === TOKEN_REFUSALS.banned) return { kind: 'remove-realm' };
  return user.exchangeTried ? { kind: 'stay-disconnected' } : { kind: 'exchange' };
}
