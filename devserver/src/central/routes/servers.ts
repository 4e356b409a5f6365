import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';
import { findServerList, saveServerList } from '../store/server-lists.js';

const base64 = z.string().regex(/^[A-Za-z0-9+/]*={0,2}$/, 'must be base64');
const syncBody = z.object({ payload: base64.max(512 * 1024), iv: base64.min(16).max(32) });

/** The server list is encrypted by the client; the service stores it as opaque text. */
export function registerServerListRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/api/servers', async (request) => {
    const account = requireAccount(ctx, request);
    const row = findServerList(ctx.db, account.id);
    return row ? { payload: row.payload, iv: row.iv, updatedAt: row.updated_at } : { payload: null, iv: null };
  });

  app.post('/api/servers/sync', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(syncBody, request.body);
    saveServerList(ctx.db, account.id, body.payload, body.iv, nowSeconds());
    return { ok: true };
  });
}
