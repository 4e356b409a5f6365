import { nowSeconds } from '../shared/clock.js';
import type { RealmContext } from './context.js';
import { readSettings } from './store/settings.js';

export interface InviteForCentral {
  code: string;
  max_uses: number | null;
  expires_at: number | null;
}

/** Tells the central service about an invite (or its removal) so that central users can look it up. */
export async function announceInvite(ctx: RealmContext, invite: InviteForCentral, kind: 'invite:publish' | 'invite:revoke'): Promise<boolean> {
  const statement = ctx.identity.signStatement({
    kind,
    code: invite.code,
    serverUrl: ctx.publicUrl(),
    serverName: readSettings(ctx.db).name,
    maxUses: invite.max_uses,
    expiresAt: invite.expires_at,
    issuedAt: nowSeconds(),
  });
  try {
    const response = await fetch(new URL('/api/realm-invites', ctx.centralUrl()), {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(statement),
      signal: AbortSignal.timeout(5000),
    });
    if (!response.ok) ctx.logger.warn(`central refused invite ${kind}: HTTP ${response.status}`);
    return response.ok;
  } catch {
    ctx.logger.warn(`central unreachable for invite ${kind}`);
    return false;
  }
}
