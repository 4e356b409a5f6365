import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { notFound } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { CentralContext, requireAccount } from '../context.js';
import { DeviceRow, listDevices, renameDevice, upsertDevice } from '../store/devices.js';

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
    const row = upsertDevice(
      ctx.db,
      account.id,
      {
        deviceId: body.deviceId,
        deviceName: body.deviceName,
        platform: body.platform,
        browserName: body.browserName ?? null,
        dmPublicKey: body.dmPublicKey ?? null,
        notificationPublicKey: body.notificationPublicKey ?? null,
      },
      nowSeconds(),
    );
    return { device: publicDevice(row) };
  });

  app.get('/api/devices', async (request) => {
    const account = requireAccount(ctx, request);
    return { devices: listDevices(ctx.db, account.id).map(publicDevice) };
  });

  app.patch('/api/devices/:id', async (request) => {
    const account = requireAccount(ctx, request);
    const { id } = parseInput(z.object({ id: z.coerce.number().int().positive() }), request.params);
    const body = parseInput(renameBody, request.body);
    const row = renameDevice(ctx.db, account.id, id, body.deviceName, nowSeconds());
    if (!row) throw notFound('Device not found');
    return { device: publicDevice(row) };
  });
}
