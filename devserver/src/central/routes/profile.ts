import type { FastifyInstance } from 'fastify';
import { nowSeconds } from '../../shared/clock.js';
import { z } from 'zod';
import { presenceStatusSchema } from '../../shared/schemas.js';
import { parseInput } from '../../shared/validate.js';
import { publicAccount } from '../accounts.js';
import { findAccountById, updateAccountProfile } from '../store/accounts.js';
import { CentralContext, requireAccount } from '../context.js';
import { findVoiceVolumes, saveVoiceVolumes } from '../store/voice-volumes.js';
import { normaliseVolumes, parseStoredVolumes } from '../voice-volumes.js';

const profileBody = z.object({
  display_name: z.string().max(32).nullish(),
  displayName: z.string().max(32).nullish(),
  bio: z.string().max(190).nullish(),
  status: presenceStatusSchema.optional(),
  customStatusText: z.string().max(128).nullish(),
});

const volumesBody = z.object({ volumes: z.record(z.string(), z.unknown()) });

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

  app.get('/api/profile/voice-user-volumes', async (request) => {
    const account = requireAccount(ctx, request);
    return { volumes: parseStoredVolumes(findVoiceVolumes(ctx.db, account.id)) };
  });

  app.put('/api/profile/voice-user-volumes', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(volumesBody, request.body);
    const volumes = normaliseVolumes(body.volumes);
    saveVoiceVolumes(ctx.db, account.id, JSON.stringify(volumes), nowSeconds());
    return { ok: true, volumes };
  });
}
