import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startLatencyProbe } from './latencyProbe';
import { createTypingNotifier, TYPING_QUIET_MS } from './typingNotifier';

describe('typing notifier', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ['a quiet spell after the last keystroke', ['h', 'he', 'hel'], TYPING_QUIET_MS, null, [true, false]],
    ['still typing just before the quiet spell', ['h', 'he'], TYPING_QUIET_MS - 1, null, [true]],
    ['clearing the text', ['h', ''], 0, null, [true, false]],
    ['sending', ['hi'], 0, 'stop', [true, false]],
    ['a send with nothing typed', [], 0, 'stop', []],
  ] as const)('%s', (_name, texts, waitMs, action, emitted) => {
    const emit = vi.fn();
    const notifier = createTypingNotifier(emit);
    texts.forEach((text) => {
      notifier.changed(text);
      vi.advanceTimersByTime(1_000);
    });
    vi.advanceTimersByTime(Math.max(0, waitMs - (texts.length ? 1_000 : 0)));
    if (action === 'stop') notifier.stop();
    expect(emit.mock.calls.map(([typing]) => typing)).toEqual(emitted);
  });
});

describe('latency probe', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('reports each round trip and the mean of the last 20, skipping unanswered pings', async () => {
    let clock = 0;
    const answers = [10, 30, null, 50];
    let call = 0;
    const ping = vi.fn(async () => {
      const rtt = answers[call++];
      clock += rtt ?? 0;
      return rtt === null ? ({ ok: false, error: 'timeout' } as const) : ({ ok: true, answer: { ok: true } } as const);
    });
    const samples: Array<{ rttMs: number; meanMs: number }> = [];
    const stop = startLatencyProbe(ping, (s) => samples.push(s), 2_000, () => clock);
    await vi.advanceTimersByTimeAsync(6_000);
    stop();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ping).toHaveBeenCalledTimes(4);
    expect(samples).toEqual([
      { rttMs: 10, meanMs: 10 },
      { rttMs: 30, meanMs: 20 },
      { rttMs: 50, meanMs: 30 },
    ]);
  });
});
