import { useEffect, useState } from 'react';
import { useComposerStore } from './composerStore';
import { slowModeSecondsLeft } from './model/slowMode';

/** Seconds until the user may send again in a slow channel; ticks while a wait is running. */
export function useSlowModeLeft(slowmode: number, bypass: boolean, channelId: string): number {
  const lastSentAt = useComposerStore((state) => state.lastSentAt[channelId] ?? null);
  const [now, setNow] = useState(() => Date.now());
  const left = slowModeSecondsLeft({ slowmode, bypass, lastSentAtMs: lastSentAt, nowMs: now });
  useEffect(() => {
    if (slowmode <= 0 || bypass || lastSentAt == null) return undefined;
    const timer = setInterval(() => setNow(Date.now()), 250);
    return () => clearInterval(timer);
  }, [slowmode, bypass, lastSentAt]);
  return left;
}
