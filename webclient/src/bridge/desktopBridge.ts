// The only module that touches `window.electron`. Features ask here whether a member
// exists and call it through helpers that turn a missing member or a thrown call into
// a plain "unsupported"/"failed" outcome.
import type { BridgeListenerName, BridgeMethodName, BridgeResult, ElectronBridge, Unsubscribe } from './types';

export type BridgeOutcome<T> =
  | { status: 'unsupported' }
  | { status: 'ok'; value: T }
  | { status: 'failed'; error: unknown };

// The shell's bridge script puts the bridge on the page's global object. Its type is
// declared here and nowhere else, so code outside src/bridge cannot reach the global
// without failing the type check (lint catches the casts that would dodge it).
interface BridgeHost {
  electron?: Partial<ElectronBridge>;
}

function bridgeHost(): BridgeHost | null {
  return typeof window === 'undefined' ? null : (window as unknown as BridgeHost);
}

function bridgeObject(): Partial<ElectronBridge> | null {
  const candidate = bridgeHost()?.electron;
  return candidate && typeof candidate === 'object' ? candidate : null;
}

/** Tests stand in for the shell with a bridge that has only the members they need. */
export function installDesktopBridgeForTest(bridge: Partial<ElectronBridge>): void {
  const host = bridgeHost();
  if (host) host.electron = bridge;
}

export function removeDesktopBridgeForTest(): void {
  const host = bridgeHost();
  if (host) delete host.electron;
}

/** The client runs inside the desktop shell exactly when the bridge object exists. */
export function isDesktopShell(): boolean {
  return bridgeObject() !== null;
}

export function hasBridgeMember(name: keyof ElectronBridge): boolean {
  return typeof bridgeObject()?.[name] === 'function';
}

export async function callBridge<K extends BridgeMethodName>(
  name: K,
  ...args: Parameters<ElectronBridge[K]>
): Promise<BridgeOutcome<BridgeResult<K>>> {
  const bridge = bridgeObject();
  const member = bridge?.[name];
  if (typeof member !== 'function') return { status: 'unsupported' };
  try {
    const value = await (member as (...a: unknown[]) => unknown).apply(bridge, args);
    return { status: 'ok', value: value as BridgeResult<K> };
  } catch (error) {
    return { status: 'failed', error };
  }
}

/** Calls a member and ignores a missing member or any failure (the common case). */
export async function callBridgeQuietly<K extends BridgeMethodName>(
  name: K,
  ...args: Parameters<ElectronBridge[K]>
): Promise<BridgeResult<K> | undefined> {
  const outcome = await callBridge(name, ...args);
  return outcome.status === 'ok' ? outcome.value : undefined;
}

const NOOP: Unsubscribe = () => {};

/** Subscribes to a shell event; a missing member or a failed registration gives a no-op. */
export function subscribeBridge<K extends BridgeListenerName>(
  name: K,
  callback: Parameters<ElectronBridge[K]>[0],
): Unsubscribe {
  const bridge = bridgeObject();
  const member = bridge?.[name];
  if (typeof member !== 'function') return NOOP;
  try {
    const unsubscribe = (member as (cb: unknown) => unknown).call(bridge, callback);
    if (typeof unsubscribe !== 'function') return NOOP;
    return () => {
      try {
        (unsubscribe as () => void)();
      } catch {
        // Unsubscribing from a shell that already went away is harmless.
      }
    };
  } catch {
    return NOOP;
  }
}

/** The one synchronous member: whether the shell wants capture-test debug output. */
export function isCaptureTestDebugEnabled(): boolean {
  const bridge = bridgeObject();
  if (typeof bridge?.captureTestDebugEnabled !== 'function') return false;
  try {
    return bridge.captureTestDebugEnabled() === true;
  } catch {
    return false;
  }
}
