import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { registrationMembers } from './contract.mjs';
import { startHarness } from './harness.mjs';

const allBytes = Buffer.from(Array.from({ length: 256 }, (_, index) => index));

// Emits one app-audio-capture-data payload and describes what the callback
// received.
async function deliverCaptureData(page, sentPayload) {
  return page.evaluate((payload) => {
    window.__fakeShell.reset();
    const received = [];
    window.electron.onAppAudioCaptureData((value) => received.push(value));
    window.__fakeShell.emit('app-audio-capture-data', payload);
    const [value] = received;
    const hasChunk = typeof value === 'object' && value !== null && value.chunk instanceof ArrayBuffer;
    return {
      count: received.length,
      sameAsSent: value === payload,
      sentChunkAfter: payload && payload.chunk,
      value: hasChunk ? { ...value, chunk: 'ArrayBuffer' } : value,
      chunkBytes: hasChunk ? Array.from(new Uint8Array(value.chunk)) : null,
    };
  }, sentPayload);
}

describe('registration methods', () => {
  let harness;
  before(async () => {
    harness = await startHarness();
  });
  after(async () => {
    await harness.closePages();
    await harness.close();
  });

  it('subscribe to their event and hand each payload to the callback in order', async () => {
    const page = await harness.openPage();
    for (const { name, event } of registrationMembers) {
      const seen = await page.evaluate(
        ([method, eventName]) => {
          window.__fakeShell.reset();
          const received = [];
          window.electron[method]((payload) => received.push(payload));
          const listened = window.__fakeShell.subscriptions.map((subscription) => subscription.event);
          window.__fakeShell.emit(eventName, { captureId: 'c1', message: 'first' });
          window.__fakeShell.emit(eventName, false);
          window.__fakeShell.emit('some-other-event', { message: 'not mine' });
          return { listened, received, invokes: window.__fakeShell.calls.length };
        },
        [name, event],
      );
      assert.deepEqual(
        seen,
        { listened: [event], received: [{ captureId: 'c1', message: 'first' }, false], invokes: 0 },
        name,
      );
    }
  });

  it('return a do-nothing function and subscribe to nothing for a callback that is not a function', async () => {
    const page = await harness.openPage();
    const seen = await page.evaluate((methods) => {
      const notFunctions = [undefined, null, 'callback', 42, {}, []];
      const results = [];
      for (const method of methods) {
        for (const callback of notFunctions) {
          const unsubscribe = window.electron[method](callback);
          results.push({ method, type: typeof unsubscribe, returned: typeof unsubscribe === 'function' ? unsubscribe() : 'n/a' });
        }
      }
      return { results, listens: window.__fakeShell.subscriptions.length, invokes: window.__fakeShell.calls.length };
    }, registrationMembers.map((member) => member.name));
    assert.equal(seen.listens, 0);
    assert.equal(seen.invokes, 0);
    for (const result of seen.results) assert.deepEqual(result, { method: result.method, type: 'function', returned: undefined });
  });

  describe('app-audio-capture-data chunks', () => {
    let page;
    before(async () => {
      page = await harness.openPage();
    });
    it('decode chunkBase64 into an ArrayBuffer on a copy of the payload', async () => {
      const seen = await deliverCaptureData(page, { captureId: 'c7', chunkBase64: allBytes.toString('base64') });
      assert.equal(seen.count, 1);
      assert.equal(seen.sameAsSent, false);
      assert.equal(seen.sentChunkAfter, undefined, 'the shell payload itself is not changed');
      assert.deepEqual(seen.value, { captureId: 'c7', chunkBase64: allBytes.toString('base64'), chunk: 'ArrayBuffer' });
      assert.deepEqual(seen.chunkBytes, [...allBytes]);
    });

    it('carry float samples through byte for byte', async () => {
      const samples = new Float32Array([0.5, -1, 0.25, 1e-7]);
      const seen = await deliverCaptureData(page, { captureId: 'c8', chunkBase64: Buffer.from(samples.buffer).toString('base64') });
      assert.deepEqual(new Float32Array(new Uint8Array(seen.chunkBytes).buffer), samples);
    });

    it('replace a falsy chunk member', async () => {
      const seen = await deliverCaptureData(page, { captureId: 'c9', chunkBase64: 'AAEC/w==', chunk: null });
      assert.deepEqual(seen.chunkBytes, [0, 1, 2, 255]);
      assert.equal(seen.sameAsSent, false);
    });

    const unchangedCases = [
      { label: 'a payload that already has a chunk', payload: { captureId: 'c1', chunkBase64: 'AAEC', chunk: 'already' } },
      { label: 'an empty chunkBase64', payload: { captureId: 'c1', chunkBase64: '' } },
      { label: 'an object without chunkBase64', payload: { captureId: 'c1', message: 'hello' } },
      { label: 'a text payload', payload: 'AAEC' },
      { label: 'a number payload', payload: 7 },
      { label: 'a null payload', payload: null },
    ];
    for (const { label, payload } of unchangedCases) {
      it(`pass ${label} on unchanged`, async () => {
        const seen = await deliverCaptureData(page, payload);
        assert.equal(seen.count, 1);
        assert.equal(seen.sameAsSent, true);
        assert.equal(seen.chunkBytes, null);
        assert.deepEqual(seen.value, payload);
      });
    }
  });

  describe('unsubscribe', () => {
    it('stops delivery to that callback only', async () => {
      const page = await harness.openPage();
      const seen = await page.evaluate(async () => {
        const first = [];
        const second = [];
        const stopFirst = window.electron.onGameActivityState((payload) => first.push(payload));
        window.electron.onGameActivityState((payload) => second.push(payload));
        await stopFirst();
        window.__fakeShell.emit('game-activity-state', { enabled: true });
        return { first, second, unlistenCalls: window.__fakeShell.subscriptions.map((s) => s.unlistenCalls) };
      });
      assert.deepEqual(seen, { first: [], second: [{ enabled: true }], unlistenCalls: [1, 0] });
    });

    it('takes effect once the shell confirms a subscription it had not confirmed yet', async () => {
      const page = await harness.openPage();
      const seen = await page.evaluate(async () => {
        const fake = window.__fakeShell;
        fake.holdConfirmations();
        const received = [];
        const unsubscribe = window.electron.onWindowFullscreenChanged((payload) => received.push(payload));
        const done = unsubscribe();
        await new Promise((resolve) => setTimeout(resolve, 20));
        const unlistenedBeforeConfirmation = fake.subscriptions[0].unlistenCalls;
        fake.confirmHeld();
        await done;
        const deliveredAfter = fake.emit('window-fullscreen-changed', true);
        return { unlistenedBeforeConfirmation, unlistenCalls: fake.subscriptions[0].unlistenCalls, deliveredAfter, received };
      });
      assert.deepEqual(seen, { unlistenedBeforeConfirmation: 0, unlistenCalls: 1, deliveredAfter: 0, received: [] });
    });

    it('swallows a refused subscription and a failing unlisten', async () => {
      const page = await harness.openPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      const seen = await page.evaluate(async () => {
        const fake = window.__fakeShell;
        fake.failListen('app-audio-capture-status');
        fake.throwOnUnlisten('app-audio-capture-stopped');
        const outcomes = [];
        for (const method of ['onAppAudioCaptureStatus', 'onAppAudioCaptureStopped']) {
          const unsubscribe = window.electron[method](() => {});
          try {
            await unsubscribe();
            outcomes.push('settled');
          } catch (error) {
            outcomes.push(`threw ${error}`);
          }
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
        return outcomes;
      });
      assert.deepEqual(seen, ['settled', 'settled']);
      assert.deepEqual(errors, []);
    });
  });
});
