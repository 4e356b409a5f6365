import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { presenceStatusSchema } from '../../shared/schemas.js';
import { parseInput } from '../../shared/validate.js';
import { publicAccount } from '../accounts.js';
import { findAccountById, updateAccountProfile } from '../store/accounts.js';
import { CentralContext, requireAccount } from '../context.js';

const profileBody = z.object({
  display_name: z.string().max(32).nullish(),
  displayName: z.string().max(32).nullish(),
  bio: z.string().max(190).nullish(),
  status: presenceStatusSchema.optional(),
  customStatusText: z.string().max(128).nullish(),
});

export function registerCentralProfileRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/api/profile/me', async (request) => publicAccount(requireAccount(ctx, request)));

  app.put('/api/profile/me', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(profileBody, request.body);
    const displayName = body.displayName !== undefined ? body.displayName : body.display_name;
    updateAccountProfile(ctx.db, account.id, {
      displayName,
      bio: body.bio,
      status: body.status,
      customStatusText: body.customStatusText,
    });
    return publicAccount(findAccountById(ctx.db, account.id)!);
  });
}
