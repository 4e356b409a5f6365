import { x25519 } from '@noble/curves/ed25519';
import { isDesktopShell } from '../../bridge/desktopBridge';
import { LOCAL_KEYS } from '../../storage/keys';
import { readItem, writeItem } from '../../storage/webStorage';

export interface DeviceRecord {
  deviceId: string;
  deviceName: string;
  platform: 'desktop' | 'web';
  browserName: string | null;
  dmPublicKey: string | null;
  notificationPublicKey: string | null;
}

const toBase64 = (bytes: Uint8Array) => btoa(String.fromCharCode(...bytes));
const fromBase64 = (text: string) => Uint8Array.from(atob(text), (char) => char.charCodeAt(0));

export function browserName(userAgent: string): string {
  if (/Edg\//.test(userAgent)) return 'Edge';
  if (/Firefox\//.test(userAgent)) return 'Firefox';
  if (/Chrome\/|Chromium\//.test(userAgent)) return 'Chrome';
  if (/Safari\//.test(userAgent)) return 'Safari';
  return 'Browser';
}

function deviceId(): string {
  const stored = readItem('local', LOCAL_KEYS.deviceId);
  if (stored && /^[0-9a-f-]{36}$/i.test(stored)) return stored;
  const id = crypto.randomUUID();
  writeItem('local', LOCAL_KEYS.deviceId, id);
  return id;
}

/** The public half of a key pair whose private half is made once and kept on this device. */
function publicKeyFor(privateKeyName: string): string | null {
  try {
    let privateKey: Uint8Array;
    const stored = readItem('local', privateKeyName);
    if (stored && fromBase64(stored).length === 32) {
      privateKey = fromBase64(stored);
    } else {
      privateKey = x25519.utils.randomPrivateKey();
      writeItem('local', privateKeyName, toBase64(privateKey));
    }
    return toBase64(x25519.getPublicKey(privateKey));
  } catch {
    return null;
  }
}

export function currentDeviceRecord(userAgent: string = navigator.userAgent): DeviceRecord {
  const desktop = isDesktopShell();
  const browser = browserName(userAgent);
  return {
    deviceId: deviceId(),
    deviceName: readItem('local', LOCAL_KEYS.deviceName) || (desktop ? 'Desktop App' : `${browser} on web`),
    platform: desktop ? 'desktop' : 'web',
    browserName: desktop ? null : browser,
    dmPublicKey: publicKeyFor(LOCAL_KEYS.deviceDmPrivateKey),
    notificationPublicKey: publicKeyFor(LOCAL_KEYS.deviceNotificationPrivateKey),
  };
}
