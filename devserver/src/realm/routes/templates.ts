import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { forbidden, HttpError } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { Member, requireMember } from '../access.js';
import { audit } from '../admin/audit.js';
import type { RealmContext } from '../context.js';
import { notifyPermissionsChanged } from '../realtime.js';
import { runImport } from '../templates/import.js';
import { planImport } from '../templates/validate.js';
import { ImportVerification, TOKEN_LIFETIME_SECONDS } from '../templates/verification.js';
import { serverInfo } from './server-info.js';

const importBody = z.object({
  template: z.unknown(),
  verificationToken: z.string().max(16).nullish(),
  totp: z.string().max(16).nullish(),
});
const fetchBody = z.object({ url: z.string().trim().min(1, 'Please enter a Discord template URL').max(500) });

/** Rebuilding the realm deletes every channel and role: the owner alone may do it. */
function requireOwner(member: Member): void {
  if (!member.isOwner) throw forbidden('Only the owner can import a template');
}

export function registerTemplateRoutes(app: FastifyInstance, ctx: RealmContext) {
  const verification = new ImportVerification();

  app.post('/api/admin/fetch-template', async (request) => {
    requireOwner(requireMember(ctx, request));
    parseInput(fetchBody, request.body);
    throw new HttpError(501, 'This server does not fetch templates from the internet; paste the template JSON instead');
  });

  app.post('/api/admin/generate-import-token', async (request) => {
    const member = requireMember(ctx, request);
    requireOwner(member);
    const token = verification.issue(member.user.id);
    ctx.logger.warn(`template import verification token: ${token} (valid for ${TOKEN_LIFETIME_SECONDS / 60} minutes, once)`);
    return { ok: true, expiresIn: TOKEN_LIFETIME_SECONDS };
  });

  app.post('/api/admin/import-template', async (request) => {
    const member = requireMember(ctx, request);
    requireOwner(member);
    const body = parseInput(importBody, request.body);
    const checked = planImport(body.template);
    if (!checked.ok) throw new HttpError(checked.status, checked.error, 'TEMPLATE_INVALID');
    if (!body.verificationToken) {
      // The devserver cannot check a central account's one-time codes, so every owner uses the console token.
      throw new HttpError(403, body.totp ? 'This server checks console tokens only: generate a verification token and enter it' : 'Please enter the verification token from your server console');
    }
    if (!verification.consume(member.user.id, body.verificationToken)) throw forbidden('Invalid or expired verification token');
    const result = runImport(ctx, checked.plan);
    audit(ctx, 'TEMPLATE_IMPORT', { actorId: member.user.id, targetType: 'server', details: { name: checked.plan.name, ...result.created, ok: result.ok } });
    ctx.io?.emit('server:info', serverInfo(ctx));
    notifyPermissionsChanged(ctx);
    if (!result.ok) throw new HttpError(500, result.error, 'IMPORT_INCOMPLETE', { created: result.created });
    return { ok: true, created: result.created, warnings: checked.plan.warnings };
  });
}
