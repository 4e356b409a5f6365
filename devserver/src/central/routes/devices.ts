import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/database.js';
import { notFound } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';

const publicKey = z.string().regex(/^[A-Za-z0-9+/]{43}=?$/, 'must be a base64 X25519 public key');
const registerBody = z.object({
  deviceId: z.uuid(),
  deviceName: z.string().min(1).max(100),
  platform: z.enum(['desktop', 'web']),
  browserName: z.string().max(50).nullish(),
  dmPublicKey: publicKey.nullish(),
  notificationPublicKey: publicKey.nullish(),
});
const renameBody = z.object({ deviceName: z.string().min(1).max(100) });

interface DeviceRow {
  id: number;
  device_id: string;
  device_name: string;
  platform: string;
  browser_name: string | null;
  dm_public_key: string | null;
  notification_public_key: string | null;
  created_at: number;
  updated_at: number;
}

function publicDevice(row: DeviceRow) {
  return {
    id: row.id,
    deviceId: row.device_id,
    deviceName: row.device_name,
    platform: row.platform,
    browserName: row.browser_name,
    dmPublicKey: row.dm_public_key,
    notificationPublicKey: row.notification_public_key,
    approved: true,
    revoked: false,
    proofRequiredOnLaunch: false,
    deviceSecurity: { protected: false, passkeyBound: false },
    createdAt: row.created_at,
    lastSeenAt: row.updated_at,
  };
}

export function registerDeviceRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.post('/api/devices/register', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(registerBody, request.body);
    const now = nowSeconds();
    ctx.db
      .prepare(
        `INSERT INTO devices (account_id, device_id, device_name, platform, browser_name, dm_public_key, notification_public_key, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)
         ON CONFLICT (account_id, device_id) DO UPDATE SET device_name = excluded.device_name, platform = excluded.platform,
           browser_name = excluded.browser_name, dm_public_key = excluded.dm_public_key,
           notification_public_key = excluded.notification_public_key, updated_at = excluded.updated_at`,
      )
      .run(account.id, body.deviceId, body.deviceName, body.platform, body.browserName ?? null, body.dmPublicKey ?? null, body.notificationPublicKey ?? null, now, now);
    const row = ctx.db.prepare('SELECT * FROM devices WHERE account_id = ? AND device_id = ?').get(account.id, body.deviceId) as DeviceRow;
    return { device: publicDevice(row) };
  });

  app.get('/api/devices', async (request) => {
    const account = requireAccount(ctx, request);
    const rows = ctx.db.prepare('SELECT * FROM devices WHERE account_id = ? ORDER BY updated_at DESC').all(account.id) as DeviceRow[];
    return { devices: rows.map(publicDevice) };
  });

  app.patch('/api/devices/:id', async (request) => {
    const account = requireAccount(ctx, request);
    const { id } = parseInput(z.object({ id: z.coerce.number().int().positive() }), request.params);
    const body = parseInput(renameBody, request.body);
    const result = ctx.db
      .prepare('UPDATE devices SET device_name = ?, updated_at = ? WHERE id = ? AND account_id = ?')
      .run(body.deviceName, nowSeconds(), id, account.id);
    if (result.changes === 0) throw notFound('Device not found');
    return { device: publicDevice(ctx.db.prepare('SELECT * FROM devices WHERE id = ?').get(id) as DeviceRow) };
  });
}
