import { authApi } from '../../api/centralClient';
import { launchProofKey } from '../../storage/keys';
import { readItem, writeItem } from '../../storage/webStorage';
import { currentDeviceRecord } from './deviceRecord';

export interface RegisteredDevice {
  id: number | string;
  proofRequiredOnLaunch?: boolean;
  deviceSecurity?: unknown;
  [extra: string]: unknown;
}

/** Tells the central service about this device; null when it could not. */
export async function registerDevice(): Promise<RegisteredDevice | null> {
  try {
    const response = await authApi.post<{ device?: RegisteredDevice }>('/api/devices/register', currentDeviceRecord());
    return response.data?.device ?? null;
  } catch {
    return null;
  }
}

export type PasskeyAssertion = (options: Record<string, unknown>) => Promise<unknown>;

/**
 * A device that must prove itself on launch does so once per browser session with a passkey
 * assertion, unless it is protected by software alone. Any failure is silent.
 */
export async function runLaunchProof(device: RegisteredDevice | null, deviceId: string, assert: PasskeyAssertion): Promise<boolean> {
  if (!device?.proofRequiredOnLaunch) return false;
  if (device.deviceSecurity === 'software_protected') return false;
  if (readItem('session', launchProofKey(deviceId)) === '1') return false;
  try {
    const options = (await authApi.post<Record<string, unknown>>(`/api/devices/${device.id}/proof/options`, {})).data;
    const credential = await assert(options);
    await authApi.post(`/api/devices/${device.id}/proof/verify`, { credential });
    writeItem('session', launchProofKey(deviceId), '1');
    return true;
  } catch {
    return false;
  }
}
