import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { parseInput } from '../../shared/validate.js';
import { findAccountById, publicAccount } from '../accounts.js';
import { CentralContext, requireAccount } from '../context.js';

const profileBody = z.object({
  display_name: z.string().max(32).nullish(),
  displayName: z.string().max(32).nullish(),
  bio: z.string().max(190).nullish(),
  status: z.enum(['online', 'idle', 'dnd', 'invisible']).optional(),
  customStatusText: z.string().max(128).nullish(),
});

export function registerCentralProfileRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/api/profile/me', async (request) => publicAccount(requireAccount(ctx, request)));

  app.put('/api/profile/me', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(profileBody, request.body);
    const displayName = body.displayName !== undefined ? body.displayName : body.display_name;
    ctx.db
      .prepare(
        `UPDATE accounts SET
           display_name = CASE WHEN ? THEN ? ELSE display_name END,
           bio = CASE WHEN ? THEN ? ELSE bio END,
           status = COALESCE(?, status),
           custom_status_text = CASE WHEN ? THEN ? ELSE custom_status_text END
         WHERE id = ?`,
      )
      .run(
        displayName !== undefined ? 1 : 0, displayName ?? null,
        body.bio !== undefined ? 1 : 0, body.bio ?? null,
        body.status ?? null,
        body.customStatusText !== undefined ? 1 : 0, body.customStatusText ?? null,
        account.id,
      );
    return publicAccount(findAccountById(ctx.db, account.id)!);
  });
}
