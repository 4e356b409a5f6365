import { hostedFlowStatus, passkeyRegisterOptions, passkeyRegisterVerify, startHostedFlow } from '../../api/endpoints/security';
import { errorText } from '../../api/httpClient';
import { callBridge, hasBridgeMember, isDesktopShell } from '../../bridge/desktopBridge';
import { AUTH_BASE } from '../../config/authBase';
import { currentDeviceRecord } from '../../session/devices/deviceRecord';
import { canUsePasskeysHere, passkeyRegistration } from '../../session/webauthn';

export const HOSTED_POLL_MS = 1_500;
export const HOSTED_TIMEOUT_MS = 600_000;

export type PasskeyErrorKey = 'openWindow' | 'failed' | 'timedOut' | 'localFile' | 'needsHttps' | 'cancelled';
export type RegistrationOutcome = { ok: true } | { ok: false; key: PasskeyErrorKey; message: string | null };

/** How this page can register a passkey: itself, through the shell's passkey window, or not at all. */
export function registrationRoute(location: Pick<Location, 'protocol' | 'hostname'> = window.location): 'direct' | 'hosted' | 'local-file' | 'needs-https' {
  if (canUsePasskeysHere(location)) return 'direct';
  if (isDesktopShell()) return 'hosted';
  return location.protocol === 'file:' ? 'local-file' : 'needs-https';
}

/** WebAuthn refusals read alike whatever the browser says; they get one plain sentence. */
export function isCancellation(message: string): boolean {
  return /timed out|not allowed|NotAllowedError/i.test(message);
}

const failure = (key: PasskeyErrorKey, message: string | null = null): RegistrationOutcome => ({ ok: false, key, message });

async function registerHere(name: string): Promise<RegistrationOutcome> {
  const deviceId = currentDeviceRecord().deviceId;
  try {
    const options = await passkeyRegisterOptions(deviceId);
    const credential = await passkeyRegistration(options);
    await passkeyRegisterVerify(credential, name, deviceId);
    return { ok: true };
  } catch (thrown) {
    const message = errorText(thrown, thrown instanceof Error ? thrown.message : '');
    return isCancellation(message) ? failure('cancelled') : failure('failed', message || null);
  }
}

async function openHostedWindow(url: string): Promise<RegistrationOutcome | null> {
  const member = hasBridgeMember('openPasskeyWindow') ? 'openPasskeyWindow' : 'openExternal';
  const outcome = await callBridge(member, url);
  if (outcome.status === 'ok' && outcome.value?.ok !== false) return null;
  const message = outcome.status === 'ok' ? (outcome.value?.message ?? null) : null;
  return failure('openWindow', message);
}

async function registerInWindow(name: string, sleep: (ms: number) => Promise<void>, now: () => number): Promise<RegistrationOutcome> {
  let flow: { flowId: string; url: string };
  try {
    flow = await startHostedFlow('register', { name, deviceId: currentDeviceRecord().deviceId });
  } catch (thrown) {
    return failure('failed', errorText(thrown, '') || null);
  }
  const opened = await openHostedWindow(new URL(flow.url, `${AUTH_BASE}/`).toString());
  if (opened) return opened;
  const deadline = now() + HOSTED_TIMEOUT_MS;
  while (now() < deadline) {
    await sleep(HOSTED_POLL_MS);
    try {
      const { status, error } = await hostedFlowStatus('register', flow.flowId);
      if (status === 'complete') return { ok: true };
      if (status === 'failed') return failure('failed', error ?? null);
    } catch {
      // A missed poll is tried again at the next tick.
    }
  }
  return failure('timedOut');
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function registerPasskey(name: string, options: { sleep?: (ms: number) => Promise<void>; now?: () => number } = {}): Promise<RegistrationOutcome> {
  switch (registrationRoute()) {
    case 'direct':
      return registerHere(name);
    case 'hosted':
      return registerInWindow(name, options.sleep ?? wait, options.now ?? Date.now);
    case 'local-file':
      return failure('localFile');
    default:
      return failure('needsHttps');
  }
}
