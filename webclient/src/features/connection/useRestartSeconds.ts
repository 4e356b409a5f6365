import { useEffect, useState } from 'react';
import { RESTART_COUNTDOWN_SECONDS } from './connectionBarState';

/**
 * Whole seconds since the realm went away for its restart, ticking once a second while the
 * countdown runs; it stops ticking once the countdown is over or the restart is no longer pending.
 */
export function useRestartSeconds(pending: boolean, now: () => number = Date.now): number {
  const [count, setCount] = useState({ pending, seconds: 0 });
  // Each new restart counts from zero.
  if (count.pending !== pending) setCount({ pending, seconds: 0 });

  useEffect(() => {
    if (!pending) return;
    const start = now();
    const timer = setInterval(() => {
      const seconds = Math.floor((now() - start) / 1000);
      setCount({ pending: true, seconds });
      if (seconds >= RESTART_COUNTDOWN_SECONDS) clearInterval(timer);
    }, 1000);
    return () => clearInterval(timer);
  }, [pending, now]);

  return count.pending === pending ? count.seconds : 0;
}
