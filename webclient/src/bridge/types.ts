// Shape of the desktop shell's bridge object. Every member is optional: an older or
// newer shell may lack any of them, and callers must treat a missing one as unsupported.

// The bridge's members, results and event payloads follow from the bridge contract
// (shell/bridge/contract/bridge-contract.json); contract.generated.ts holds them.
import type { ElectronBridge } from './contract.generated';

export type * from './contract.generated';

export type BridgeMethodName = {
  [K in keyof ElectronBridge]: ElectronBridge[K] extends (...args: never[]) => Promise<unknown> ? K : never;
}[keyof ElectronBridge];

export type BridgeListenerName = {
  [K in keyof ElectronBridge]: K extends `on${string}` ? K : never;
}[keyof ElectronBridge];

export type BridgeResult<K extends BridgeMethodName> = Awaited<ReturnType<ElectronBridge[K]>>;
