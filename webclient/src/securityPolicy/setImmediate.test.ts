import { describe, expect, it } from 'vitest';

const host = globalThis as { setImmediate?: unknown };

describe('setImmediate stand-in', () => {
  it('runs functions in order with their arguments after the current task, and refuses strings', async () => {
    const original = host.setImmediate;
    delete host.setImmediate;
    try {
      await import('./setImmediate');
      const schedule = host.setImmediate as (callback: unknown, ...args: unknown[]) => number;
      const seen: string[] = [];
      schedule((a: string, b: string) => seen.push(`first ${a} ${b}`), 'x', 'y');
      schedule(() => {
        seen.push('second');
        schedule(() => seen.push('queued by the second'));
      });
      schedule(() => seen.push('third'));
      seen.push('same task');
      await new Promise((done) => setTimeout(done, 50));
      expect(seen).toEqual(['same task', 'first x y', 'second', 'third', 'queued by the second']);
      expect(() => schedule('globalThis.ran = true')).toThrow(TypeError);
    } finally {
      host.setImmediate = original;
    }
  });
});
