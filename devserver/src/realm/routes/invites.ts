import { randomBytes } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { forbidden, notFound } from '../../shared/http-error.js';
import { inviteCodeSchema } from '../../shared/schemas.js';
import { parseInput } from '../../shared/validate.js';
import { canInChannel, requireMember, requirePermission } from '../access.js';
import { audit } from '../admin/audit.js';
import { announceInvite } from '../central-invites.js';
import type { RealmContext } from '../context.js';
import { hasPermission } from '../permissions.js';
import { findChannel } from '../store/channels.js';
import { deleteInvite, findInvite, insertInvite, InviteRow, listInvites } from '../store/invites.js';
import { readSettings } from '../store/settings.js';

const createBody = z
  .object({
    channelId: z.coerce.number().int().positive().nullish(),
    maxUses: z.number().int().min(0).max(1000).nullish(),
    expiresIn: z.number().int().min(0).max(90 * 24 * 3600).nullish(),
  })
  .default({});

/**
 * The link people open to join. It is built from the realm's own public address, never from the
 * page that asked for it: a page inside the desktop window has an origin nobody else can open.
 */
export const inviteLink = (ctx: RealmContext, code: string) => `${ctx.publicUrl()}/invite/${encodeURIComponent(code)}`;

export function registerInviteRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/invites', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'CREATE_INVITE');
    return listInvites(ctx.db).map((invite) => ({ ...invite, url: inviteLink(ctx, invite.code) }));
  });

  app.post('/api/invites', async (request, reply) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'CREATE_INVITE');
    const body = parseInput(createBody, request.body ?? {});
    if (body.channelId) {
      const channel = findChannel(ctx.db, body.channelId);
      if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw notFound('Channel not found');
    }
    const invite: InviteRow = {
      code: randomBytes(6).toString('base64url'),
      created_by: member.user.id,
      max_uses: body.maxUses || null,
      uses: 0,
      expires_at: body.expiresIn ? nowSeconds() + body.expiresIn : null,
      created_at: nowSeconds(),
      channel_id: body.channelId ?? null,
    };
    insertInvite(ctx.db, invite);
    audit(ctx, 'INVITE_CREATE', { actorId: member.user.id, targetType: 'invite', targetId: invite.code, details: { max_uses: invite.max_uses ?? 0, expires_at: invite.expires_at } });
    const published = await announceInvite(ctx, invite, 'invite:publish');
    reply.status(201);
    const link = inviteLink(ctx, invite.code);
    // The central service of this devserver serves no invite page, so the realm's own link is the one to share.
    return { ...invite, max_uses: invite.max_uses ?? 0, url: link, directUrl: link, centralUrl: null, published };
  });

  app.delete('/api/invites/:code', async (request) => {
    const member = requireMember(ctx, request);
    const { code } = parseInput(z.object({ code: inviteCodeSchema }), request.params);
    const invite = findInvite(ctx.db, code);
    if (!invite) throw notFound('Invite not found');
    if (invite.created_by !== member.user.id && !hasPermission(member.base, 'MANAGE_CHANNELS')) throw forbidden('Missing permission: MANAGE_CHANNELS');
    deleteInvite(ctx.db, code);
    audit(ctx, 'INVITE_DELETE', { actorId: member.user.id, targetType: 'invite', targetId: code });
    await announceInvite(ctx, invite, 'invite:revoke');
    return { ok: true };
  });

  // What someone who opens an invite link outside the client learns: which realm, and whether the code is good.
  app.get('/invite/:code', async (request) => {
    const { code } = parseInput(z.object({ code: inviteCodeSchema }), request.params);
    const invite = findInvite(ctx.db, code);
    const now = nowSeconds();
    const usable = Boolean(invite) && (invite!.expires_at === null || invite!.expires_at > now) && (invite!.max_uses === null || invite!.uses < invite!.max_uses);
    if (!usable) throw notFound('Invite not found or no longer valid');
    return { code, serverName: readSettings(ctx.db).name, serverUrl: ctx.publicUrl() };
  });
}
