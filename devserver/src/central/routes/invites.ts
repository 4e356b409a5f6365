import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, conflict, forbidden, HttpError, notFound } from '../../shared/http-error.js';
import { inviteCodeSchema } from '../../shared/schemas.js';
import { isLoopbackHttpUrl, keyFingerprint, openSignedStatement, signedStatementSchema } from '../../shared/signed-statement.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';
import { deleteInvite, findInvite, InviteRow, upsertInvite, useInvite } from '../store/invites.js';

const codeParams = z.object({ code: inviteCodeSchema });
const inviteStatement = z.object({
  kind: z.enum(['invite:publish', 'invite:revoke']),
  code: inviteCodeSchema,
  serverUrl: z.url().max(300),
  serverName: z.string().max(100).default(''),
  maxUses: z.number().int().positive().nullish(),
  expiresAt: z.number().int().positive().nullish(),
  issuedAt: z.number().int(),
});

function publicInvite(row: InviteRow) {
  return {
    code: row.code,
    serverUrl: row.server_url,
    serverName: row.server_name,
    maxUses: row.max_uses,
    uses: row.uses,
    expiresAt: row.expires_at,
    createdAt: row.created_at,
  };
}

function usableInvite(row: InviteRow | undefined): InviteRow {
  if (!row) throw notFound('Invalid invite code');
  if (row.expires_at !== null && row.expires_at <= nowSeconds()) throw new HttpError(410, 'Invite expired');
  if (row.max_uses !== null && row.uses >= row.max_uses) throw new HttpError(410, 'Invite used up');
  return row;
}

/** Asks the realm which identity key it holds, so that a realm can only publish invites for its own URL. */
async function realmFingerprint(serverUrl: string): Promise<string | null> {
  try {
    const response = await fetch(new URL('/api/server/identity', serverUrl), { signal: AbortSignal.timeout(5000) });
    if (!response.ok) return null;
    const body = (await response.json()) as { realmKeyFingerprint?: unknown };
    return typeof body.realmKeyFingerprint === 'string' ? body.realmKeyFingerprint : null;
  } catch {
    return null;
  }
}

export function registerCentralInviteRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/api/invites/:code', async (request) => {
    const { code } = parseInput(codeParams, request.params, 'invite code');
    return { invite: publicInvite(usableInvite(findInvite(ctx.db, code))) };
  });

  app.post('/api/invites/:code/accept', async (request) => {
    requireAccount(ctx, request);
    const { code } = parseInput(codeParams, request.params, 'invite code');
    const row = useInvite(ctx.db, code, usableInvite);
    return { serverUrl: row.server_url, invite: publicInvite({ ...row, uses: row.uses + 1 }) };
  });

  // Realms publish and revoke their invites here with a statement signed by their identity key.
  app.post('/api/realm-invites', async (request) => {
    const signed = parseInput(signedStatementSchema, request.body);
    const opened = openSignedStatement(signed);
    if (!opened) throw forbidden('Invalid realm signature');
    const statement = parseInput(inviteStatement, opened, 'invite statement');
    if (Math.abs(nowSeconds() - statement.issuedAt) > 300) throw forbidden('Statement is too old');
    if (!isLoopbackHttpUrl(statement.serverUrl)) throw badRequest('This central service only accepts realms on this machine');
    const fingerprint = keyFingerprint(signed.publicKey);
    if ((await realmFingerprint(statement.serverUrl)) !== fingerprint) throw forbidden('Realm identity does not match its URL');

    const existing = findInvite(ctx.db, statement.code);
    if (existing && existing.realm_fingerprint !== fingerprint) throw conflict('Invite code is taken');
    if (statement.kind === 'invite:revoke') {
      deleteInvite(ctx.db, statement.code);
      return { ok: true };
    }
    upsertInvite(
      ctx.db,
      {
        code: statement.code,
        serverUrl: statement.serverUrl,
        serverName: statement.serverName,
        realmFingerprint: fingerprint,
        maxUses: statement.maxUses ?? null,
        expiresAt: statement.expiresAt ?? null,
      },
      nowSeconds(),
    );
    return { ok: true };
  });
}
