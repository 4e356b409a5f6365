import { afterEach, describe, expect, it, vi } from 'vitest';
import { loadAppAsset } from './processedMicrophone';

type Outcome = { status: number; body: ArrayBuffer | null } | 'network-error';

function answerWith(outcome: Outcome) {
  class FakeRequest {
    status = 0;
    response: ArrayBuffer | null = null;
    responseType = '';
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    open = vi.fn();
    send() {
      queueMicrotask(() => {
        if (outcome === 'network-error') return this.onerror?.();
        this.status = outcome.status;
        this.response = outcome.body;
        this.onload?.();
      });
    }
  }
  vi.stubGlobal('XMLHttpRequest', FakeRequest);
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('reading an app asset', () => {
  const bytes = new Uint8Array([0, 97, 115, 109]).buffer;

  it.each([
    { name: 'an ordinary origin answers 200', outcome: { status: 200, body: bytes }, loads: true },
    { name: "the desktop window's own scheme answers with no status", outcome: { status: 0, body: bytes }, loads: true },
    { name: 'a missing asset', outcome: { status: 404, body: bytes }, loads: false },
    { name: 'no status and nothing read', outcome: { status: 0, body: new ArrayBuffer(0) }, loads: false },
    { name: 'a failed request', outcome: 'network-error' as const, loads: false },
  ])('$name: loads $loads', async ({ outcome, loads }) => {
    answerWith(outcome);
    const read = loadAppAsset('/assets/model.wasm');
    if (loads) await expect(read).resolves.toBe(bytes);
    else await expect(read).rejects.toThrow(/RNNoise model/);
  });
});
