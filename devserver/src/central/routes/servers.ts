import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/database.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';

const base64 = z.string().regex(/^[A-Za-z0-9+/]*={0,2}$/, 'must be base64');
const syncBody = z.object({ payload: base64.max(512 * 1024), iv: base64.min(16).max(32) });

/** The server list is encrypted by the client; the service stores it as opaque text. */
export function registerServerListRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/api/servers', async (request) => {
    const account = requireAccount(ctx, request);
    const row = ctx.db.prepare('SELECT payload, iv, updated_at FROM server_lists WHERE account_id = ?').get(account.id) as
      | { payload: string; iv: string; updated_at: number }
      | undefined;
    return row ? { payload: row.payload, iv: row.iv, updatedAt: row.updated_at } : { payload: null, iv: null };
  });

  app.post('/api/servers/sync', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(syncBody, request.body);
    ctx.db
      .prepare(
        `INSERT INTO server_lists (account_id, payload, iv, updated_at) VALUES (?, ?, ?, ?)
         ON CONFLICT (account_id) DO UPDATE SET payload = excluded.payload, iv = excluded.iv, updated_at = excluded.updated_at`,
      )
      .run(account.id, body.payload, body.iv, nowSeconds());
    return { ok: true };
  });
}
