import { randomBytes } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { forbidden, notFound } from '../../shared/http-error.js';
import { inviteCodeSchema } from '../../shared/schemas.js';
import { parseInput } from '../../shared/validate.js';
import { requireMember, requirePermission } from '../access.js';
import { announceInvite } from '../central-invites.js';
import type { RealmContext } from '../context.js';
import { hasPermission } from '../permissions.js';
import { deleteInvite, findInvite, insertInvite, InviteRow, listInvites } from '../store/invites.js';

const createBody = z
  .object({
    maxUses: z.number().int().min(0).max(1000).nullish(),
    expiresIn: z.number().int().min(0).max(30 * 24 * 3600).nullish(),
  })
  .default({});

export function registerInviteRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/invites', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'CREATE_INVITE');
    return listInvites(ctx.db);
  });

  app.post('/api/invites', async (request, reply) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'CREATE_INVITE');
    const body = parseInput(createBody, request.body ?? {});
    const invite: InviteRow = {
      code: randomBytes(6).toString('base64url'),
      created_by: member.user.id,
      max_uses: body.maxUses || null,
      uses: 0,
      expires_at: body.expiresIn ? nowSeconds() + body.expiresIn : null,
      created_at: nowSeconds(),
    };
    insertInvite(ctx.db, invite);
    const published = await announceInvite(ctx, invite, 'invite:publish');
    reply.status(201);
    return { ...invite, url: `${ctx.publicUrl()}/invite/${invite.code}`, published };
  });

  app.delete('/api/invites/:code', async (request) => {
    const member = requireMember(ctx, request);
    const { code } = parseInput(z.object({ code: inviteCodeSchema }), request.params);
    const invite = findInvite(ctx.db, code);
    if (!invite) throw notFound('Invite not found');
    if (invite.created_by !== member.user.id && !hasPermission(member.base, 'MANAGE_CHANNELS')) throw forbidden('Missing permission: MANAGE_CHANNELS');
    deleteInvite(ctx.db, code);
    await announceInvite(ctx, invite, 'invite:revoke');
    return { ok: true };
  });
}
