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

interface InviteRow {
  code: string;
  created_by: number;
  max_uses: number | null;
  uses: number;
  expires_at: number | null;
  created_at: number;
}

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
    return ctx.db.prepare('SELECT * FROM invites ORDER BY created_at DESC').all();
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
    ctx.db
      .prepare('INSERT INTO invites (code, created_by, max_uses, uses, expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?)')
      .run(invite.code, invite.created_by, invite.max_uses, invite.uses, invite.expires_at, invite.created_at);
    const published = await announceInvite(ctx, invite, 'invite:publish');
    reply.status(201);
    return { ...invite, url: `${ctx.publicUrl()}/invite/${invite.code}`, published };
  });

  app.delete('/api/invites/:code', async (request) => {
    const member = requireMember(ctx, request);
    const { code } = parseInput(z.object({ code: inviteCodeSchema }), request.params);
    const invite = ctx.db.prepare('SELECT * FROM invites WHERE code = ?').get(code) as InviteRow | undefined;
    if (!invite) throw notFound('Invite not found');
    if (invite.created_by !== member.user.id && !hasPermission(member.base, 'MANAGE_CHANNELS')) throw forbidden('Missing permission: MANAGE_CHANNELS');
    ctx.db.prepare('DELETE FROM invites WHERE code = ?').run(code);
    await announceInvite(ctx, invite, 'invite:revoke');
    return { ok: true };
  });
}
