import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { bridgeMembers } from './contract.mjs';
import { startHarness } from './harness.mjs';

describe('window.electron members', () => {
  let harness;
  before(async () => {
    harness = await startHarness();
  });
  afterEach(() => harness.closePages());
  after(() => harness.close());

  it('exists before the page runs its first script', async () => {
    const page = await harness.openPage();
    assert.equal(await page.evaluate(() => window.__electronAtPageStart), 'object');
  });

  it('has every member as a function, in order', async () => {
    const page = await harness.openPage();
    const members = await page.evaluate(() =>
      Object.keys(window.electron).map((name) => [name, typeof window.electron[name]]),
    );
    assert.deepEqual(
      members,
      bridgeMembers.map((member) => [member.name, 'function']),
    );
  });

  it('answers captureTestDebugEnabled with true at once, without calling the shell', async () => {
    const page = await harness.openPage();
    const seen = await page.evaluate(() => {
      const result = window.electron.captureTestDebugEnabled();
      return { result, calls: window.__fakeShell.calls.length, listens: window.__fakeShell.subscriptions.length };
    });
    assert.deepEqual(seen, { result: true, calls: 0, listens: 0 });
  });
});
