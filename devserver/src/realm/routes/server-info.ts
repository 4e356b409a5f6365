import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { forbidden } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { SERVER_VERSION } from '../../shared/version.js';
import { requireMember } from '../access.js';
import type { RealmContext } from '../context.js';
import { insertNotificationGrant } from '../store/notification-grants.js';
import { readSettings } from '../store/settings.js';

const grantBody = z.object({
  grantId: z.string().min(1).max(100),
  centralUserId: z.union([z.number().int(), z.string().max(64)]),
  grant: z.record(z.string(), z.unknown()),
});

export function serverInfo(ctx: RealmContext) {
  const settings = readSettings(ctx.db);
  return {
    name: settings.name,
    description: settings.description,
    mode: settings.mode,
    registrationOpen: settings.registrationOpen,
    mentionAlias: settings.mentionAlias,
    serverIcon: settings.serverIcon,
    serverBanner: settings.serverBanner,
    welcomeBoardEnabled: settings.welcomeBoardEnabled,
    centralUrl: ctx.centralUrl(),
    version: SERVER_VERSION,
    gitHash: 'devserver',
    buildInfo: 'Wrenhold devserver',
  };
}

export function registerServerInfoRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/health', async () => ({ ok: true }));
  app.get('/api/server', async () => serverInfo(ctx));

  app.get('/api/server/identity', async () => ({
    realmInstanceId: ctx.identity.realmInstanceId,
    realmKeyFingerprint: ctx.identity.fingerprint,
    publicKey: ctx.identity.publicKey,
  }));

  app.post('/api/server/identity/attestation', async () => ({
    attestation: ctx.identity.signStatement({
      kind: 'realm:attestation',
      realmInstanceId: ctx.identity.realmInstanceId,
      realmUrl: ctx.publicUrl(),
      issuedAt: nowSeconds(),
    }),
  }));

  app.post('/api/server/notification-grants', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(grantBody, request.body);
    if (member.user.account_type !== 'central' || String(member.user.central_user_id) !== String(body.centralUserId)) {
      throw forbidden('Grant does not belong to this account');
    }
    insertNotificationGrant(ctx.db, {
      id: body.grantId,
      userId: member.user.id,
      centralUserId: member.user.central_user_id,
      grantJson: JSON.stringify(body.grant).slice(0, 8192),
      createdAt: nowSeconds(),
    });
    return { ok: true };
  });
}
