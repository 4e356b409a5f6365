import type { Db } from '../../shared/store/database.js';

export interface DeviceRow {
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

export interface DeviceRegistration {
  deviceId: string;
  deviceName: string;
  platform: string;
  browserName: string | null;
  dmPublicKey: string | null;
  notificationPublicKey: string | null;
}

/** Adds the device to the account, or updates it when the account has it already. */
export function upsertDevice(db: Db, accountId: number, device: DeviceRegistration, now: number): DeviceRow {
  db.prepare(
    `INSERT INTO devices (account_id, device_id, device_name, platform, browser_name, dm_public_key, notification_public_key, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)
     ON CONFLICT (account_id, device_id) DO UPDATE SET device_name = excluded.device_name, platform = excluded.platform,
       browser_name = excluded.browser_name, dm_public_key = excluded.dm_public_key,
       notification_public_key = excluded.notification_public_key, updated_at = excluded.updated_at`,
  ).run(accountId, device.deviceId, device.deviceName, device.platform, device.browserName, device.dmPublicKey, device.notificationPublicKey, now, now);
  return db.prepare('SELECT * FROM devices WHERE account_id = ? AND device_id = ?').get(accountId, device.deviceId) as DeviceRow;
}

/** The account's devices, the most recently seen first. */
export function listDevices(db: Db, accountId: number): DeviceRow[] {
  return db.prepare('SELECT * FROM devices WHERE account_id = ? ORDER BY updated_at DESC').all(accountId) as DeviceRow[];
}

/** Renames a device of the account; undefined when the account has no device with that id. */
export function renameDevice(db: Db, accountId: number, id: number, deviceName: string, now: number): DeviceRow | undefined {
  const result = db.prepare('UPDATE devices SET device_name = ?, updated_at = ? WHERE id = ? AND account_id = ?').run(deviceName, now, id, accountId);
  if (result.changes === 0) return undefined;
  return db.prepare('SELECT * FROM devices WHERE id = ?').get(id) as DeviceRow;
}
