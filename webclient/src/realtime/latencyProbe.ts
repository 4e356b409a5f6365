import type { AckResult } from './socketClient';

export const VOICE_PING_INTERVAL_MS = 2_000;
const MEAN_OF_LAST = 20;

export interface LatencySample {
  rttMs: number;
  /** Mean round trip of the last 20 answered pings. */
  meanMs: number;
}

/**
 * Pings every interval while a voice or theater panel is shown; each answered ping reports its
 * round trip. A ping still waiting when the next is due is not doubled. Returns the stop function.
 */
export function startLatencyProbe(
  ping: () => Promise<AckResult>,
  onSample: (sample: LatencySample) => void,
  intervalMs: number = VOICE_PING_INTERVAL_MS,
  now: () => number = () => performance.now(),
): () => void {
  const recent: number[] = [];
  let inFlight = false;
  let stopped = false;
  const probe = async () => {
    if (inFlight || stopped) return;
    inFlight = true;
    const startedAt = now();
    const result = await ping();
    inFlight = false;
    if (stopped || !result.ok) return;
    const rttMs = Math.round(now() - startedAt);
    recent.push(rttMs);
    if (recent.length > MEAN_OF_LAST) recent.shift();
    onSample({ rttMs, meanMs: Math.round(recent.reduce((sum, value) => sum + value, 0) / recent.length) });
  };
  void probe();
  const timer = setInterval(() => void probe(), intervalMs);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}
