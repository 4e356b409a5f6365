import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS, TEST_OPTIONS, openHarness, skipSplash } from './harness.mjs';

// Stands in for the shell's bridge script: records every call the page makes.
function installFakeBridge() {
  window.__bridgeCalls = [];
  const record = (name, result) => (...args) => {
    window.__bridgeCalls.push([name, ...args]);
    return Promise.resolve(result);
  };
  window.electron = {
    setUpdateChannel: record('setUpdateChannel', { ok: true }),
    setVoiceDebugConsoleEnabled: record('setVoiceDebugConsoleEnabled', { ok: true }),
    setOpenOnStartup: record('setOpenOnStartup', { ok: true }),
    setMinimizeToTray: record('setMinimizeToTray', { ok: true }),
    setOpenLinksInApp: record('setOpenLinksInApp', { ok: true }),
    getAppVersion: record('getAppVersion', { version: '3.2.1' }),
    getScreenShareVideoEncoding: record('getScreenShareVideoEncoding', {
      diagnostics: { chromiumGpuCompositing: 'enabled' },
      applied: { encoderBackend: 'd3d11' },
    }),
    captureTestDebugEnabled: () => true,
  };
}

describe('web client inside the desktop shell', () => {
  let harness;
  before(async () => {
    harness = await openHarness();
  }, HOOK_OPTIONS);
  after(async () => {
    await harness?.close();
  }, HOOK_OPTIONS);

  it('pushes the five desktop settings and adopts the shell version', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage(skipSplash, installFakeBridge, () => {
      localStorage.setItem('wrenhold.settings', JSON.stringify({ minimizeToTray: true, updateChannel: 'dev' }));
    });
    await page.goto(harness.server.url('/'));
    await page.getByText('Wrenhold 3.2.1').waitFor();
    const calls = await page.evaluate(() => window.__bridgeCalls);
    const byName = Object.fromEntries(calls.map(([name, ...args]) => [name, args]));
    assert.deepEqual(byName, {
      setUpdateChannel: ['dev'],
      setVoiceDebugConsoleEnabled: [false],
      setOpenOnStartup: [false],
      setMinimizeToTray: [true],
      setOpenLinksInApp: [false],
      getAppVersion: [],
      getScreenShareVideoEncoding: [],
    });
    assert.equal(calls.length, 7, 'each call happens once');
    assert.equal(await page.evaluate(() => document.body.className), 'compositor-d3d11');
    assert.deepEqual(errors, []);
  });

  it('keeps working with a bridge that lacks members or rejects', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage(skipSplash, () => {
      window.electron = { setUpdateChannel: () => Promise.reject(new Error('missing key: channel')) };
    });
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    assert.equal(await page.evaluate(() => document.body.className), 'compositor-software');
    assert.deepEqual(errors, []);
  });
});
