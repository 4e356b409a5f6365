export interface RateRule {
  /** How many actions may come at once. */
  burst: number;
  /** How many actions per second may follow, on average. */
  perSecond: number;
}

interface Bucket {
  tokens: number;
  at: number;
}

/**
 * Token buckets per key, in memory: each action takes a token and tokens come back at a steady rate.
 * Buckets that have filled up again tell nothing and are dropped now and then, so the map holds
 * only keys that were busy lately.
 */
export class RateLimiter {
  private buckets = new Map<string, Bucket>();
  private lastSweep = 0;

  constructor(
    private readonly rule: RateRule,
    private readonly now: () => number = Date.now,
  ) {}

  /** Takes a token for `key`; false when none is left, in which case the action is to be refused. */
  take(key: string): boolean {
    const now = this.now();
    this.sweep(now);
    const bucket = this.buckets.get(key) ?? { tokens: this.rule.burst, at: now };
    bucket.tokens = this.refilled(bucket, now);
    bucket.at = now;
    this.buckets.set(key, bucket);
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
  }

  private refilled(bucket: Bucket, now: number): number {
    return Math.min(this.rule.burst, bucket.tokens + (Math.max(0, now - bucket.at) / 1000) * this.rule.perSecond);
  }

  private sweep(now: number): void {
    if (now - this.lastSweep < 60_000) return;
    this.lastSweep = now;
    for (const [key, bucket] of this.buckets) if (this.refilled(bucket, now) >= this.rule.burst) this.buckets.delete(key);
  }
}
