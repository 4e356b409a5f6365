import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, forbidden } from '../../shared/http-error.js';
import { isLoopbackHttpUrl, keyFingerprint, openSignedStatement, signedStatementSchema } from '../../shared/signed-statement.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';
import { insertRealmGrant } from '../store/realm-grants.js';

const grantBody = z.object({ realmUrl: z.url().max(300), attestation: signedStatementSchema });
const attestationStatement = z.object({
  kind: z.literal('realm:attestation'),
  realmInstanceId: z.string().max(100),
  realmUrl: z.string().max(300).optional(),
  issuedAt: z.number().int(),
});

/** Notifications are not relayed by the devserver; the counts stay empty and realm grants are recorded. */
export function registerCentralNotificationRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/api/notifications', async (request) => {
    requireAccount(ctx, request);
    return { notifications: [], unreadCount: 0 };
  });

  app.get('/api/notifications/summary', async (request) => {
    requireAccount(ctx, request);
    return { unreadCount: 0, realms: [] };
  });

  app.post('/api/notifications/realm-grants', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(grantBody, request.body);
    if (!isLoopbackHttpUrl(body.realmUrl)) throw badRequest('This central service only accepts realms on this machine');
    const opened = openSignedStatement(body.attestation);
    if (!opened) throw forbidden('Invalid realm attestation');
    const statement = parseInput(attestationStatement, opened, 'attestation');
    if (Math.abs(nowSeconds() - statement.issuedAt) > 300) throw forbidden('Attestation is too old');
    const grant = {
      id: randomUUID(),
      centralUserId: account.id,
      realmUrl: body.realmUrl,
      realmInstanceId: statement.realmInstanceId,
      realmKeyFingerprint: keyFingerprint(body.attestation.publicKey),
      createdAt: nowSeconds(),
    };
    insertRealmGrant(ctx.db, {
      id: grant.id,
      accountId: account.id,
      realmUrl: grant.realmUrl,
      realmFingerprint: grant.realmKeyFingerprint,
      createdAt: grant.createdAt,
    });
    return { grant };
  });
}
