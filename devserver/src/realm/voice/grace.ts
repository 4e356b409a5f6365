/** How long a member whose socket dropped stays in their voice channel, waiting for the client to come back. */
export const DEFAULT_GRACE_MS = 15_000;

/** The grace period, shortened by WRENHOLD_VOICE_GRACE_MS for tests that watch it run out. */
export function graceFromEnv(env: NodeJS.ProcessEnv): number {
  const value = Number(env.WRENHOLD_VOICE_GRACE_MS);
  return Number.isInteger(value) && value > 0 ? value : DEFAULT_GRACE_MS;
}

/** One pending departure per user; a resumed session clears it. */
export class GraceTimers {
  private readonly timers = new Map<number, NodeJS.Timeout>();

  constructor(private readonly graceMs: number) {}

  start(userId: number, expire: () => void): void {
    this.clear(userId);
    const timer = setTimeout(() => {
      this.timers.delete(userId);
      expire();
    }, this.graceMs);
    timer.unref();
    this.timers.set(userId, timer);
  }

  clear(userId: number): void {
    const timer = this.timers.get(userId);
    if (timer) clearTimeout(timer);
    this.timers.delete(userId);
  }

  pending(userId: number): boolean {
    return this.timers.has(userId);
  }
}
