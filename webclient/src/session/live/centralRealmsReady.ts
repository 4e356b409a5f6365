// A central account's realms wait until its server list is loaded and their realm tokens are
// exchanged: connecting with the tokens of an old list copy would only be refused.
let ready = false;
let listener: (() => void) | null = null;

export const centralRealmsReady = (): boolean => ready;

/** The list is in place (or could not be had and the device's copy stands in). */
export function markCentralRealmsReady(): void {
  if (ready) return;
  ready = true;
  listener?.();
}

export function resetCentralRealmsReady(): void {
  ready = false;
}

/** The one reader, the live session, is told when the realms may connect. */
export function whenCentralRealmsReady(next: (() => void) | null): void {
  listener = next;
}
