import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/database.js';
import { badRequest, conflict, forbidden, HttpError, notFound } from '../../shared/http-error.js';
import { inviteCodeSchema } from '../../shared/schemas.js';
import { isLoopbackHttpUrl, keyFingerprint, openSignedStatement, signedStatementSchema } from '../../shared/signed-statement.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';

interface InviteRow {
  code: string;
  server_url: string;
  server_name: string;
  realm_fingerprint: string;
  max_uses: number | null;
  uses: number;
  expires_at: number | null;
  created_at: number;
}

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

function usableInvite(ctx: CentralContext, code: string): InviteRow {
  const row = ctx.db.prepare('SELECT * FROM invites WHERE code = ?').get(code) as InviteRow | undefined;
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
    return { invite: publicInvite(usableInvite(ctx, code)) };
  });

  app.post('/api/invites/:code/accept', async (request) => {
    requireAccount(ctx, request);
    const { code } = parseInput(codeParams, request.params, 'invite code');
    const accept = ctx.db.transaction(() => {
      const row = usableInvite(ctx, code);
      ctx.db.prepare('UPDATE invites SET uses = uses + 1 WHERE code = ?').run(code);
      return row;
    });
    const row = accept();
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

    const existing = ctx.db.prepare('SELECT * FROM invites WHERE code = ?').get(statement.code) as InviteRow | undefined;
    if (existing && existing.realm_fingerprint !== fingerprint) throw conflict('Invite code is taken');
    if (statement.kind === 'invite:revoke') {
      ctx.db.prepare('DELETE FROM invites WHERE code = ?').run(statement.code);
      return { ok: true };
    }
    ctx.db
      .prepare(
        `INSERT INTO invites (code, server_url, server_name, realm_fingerprint, max_uses, uses, expires_at, created_at)
         VALUES (?, ?, ?, ?, ?, 0, ?, ?)
         ON CONFLICT (code) DO UPDATE SET server_url = excluded.server_url, server_name = excluded.server_name,
           max_uses = excluded.max_uses, expires_at = excluded.expires_at`,
      )
      .run(statement.code, statement.serverUrl, statement.serverName, fingerprint, statement.maxUses ?? null, statement.expiresAt ?? null, nowSeconds());
    return { ok: true };
  });
}
