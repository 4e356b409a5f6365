/**
 * Seconds left before the user may send again in a slow channel; 0 when they may send now
 * (no slow mode, the bypass right, no earlier send, or the wait is over).
 */
export function slowModeSecondsLeft(input: { slowmode: number; bypass: boolean; lastSentAtMs: number | null; nowMs: number }): number {
  if (!(input.slowmode > 0) || input.bypass || input.lastSentAtMs == null) return 0;
  const leftMs = input.lastSentAtMs + input.slowmode * 1000 - input.nowMs;
  // A clock read before the send would otherwise show more than the whole wait.
  return leftMs > 0 ? Math.min(input.slowmode, Math.ceil(leftMs / 1000)) : 0;
}
