import { useEffect, useState } from 'react';

/** The current time in milliseconds, renewed every `everyMs` (for texts such as "Deletes in 5 minutes"). */
export function useNow(everyMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), everyMs);
    return () => clearInterval(timer);
  }, [everyMs]);
  return now;
}
