import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { parse } from 'acorn';
import { bridgeScriptPath, startHarness } from './harness.mjs';

describe('where the bridge appears', () => {
  let harness;
  before(async () => {
    harness = await startHarness();
  });
  afterEach(() => harness.closePages());
  after(() => harness.close());

  it('leaves a window.electron the page already has untouched', async () => {
    const page = await harness.openPage({
      initScripts: [{ content: 'window.electron = { own: true }; window.__ownElectron = window.electron;' }],
    });
    const seen = await page.evaluate(() => ({
      same: window.electron === window.__ownElectron,
      keys: Object.keys(window.electron),
      invokes: window.__fakeShell.calls.length,
      listens: window.__fakeShell.subscriptions.length,
    }));
    assert.deepEqual(seen, { same: true, keys: ['own'], invokes: 0, listens: 0 });
  });

  const plainBrowserPages = [
    { label: 'without the shell page API', options: { withShell: false } },
    {
      label: 'whose shell page API lacks invoke and listen',
      options: { withShell: false, initScripts: [{ content: 'window.__WRENHOLD_SHELL__ = {};' }] },
    },
  ];
  for (const { label, options } of plainBrowserPages) {
    it(`is not built in a page ${label}`, async () => {
      const page = await harness.openPage(options);
      assert.equal(await page.evaluate(() => typeof window.electron), 'undefined');
    });
  }

  it('is not built inside frames, even where the script runs in them', async () => {
    const page = await harness.openPage();
    const frame = page.frame({ url: /\/frame\.html$/ });
    assert.ok(frame, 'the fixture frame loaded');
    await frame.waitForLoadState();
    const seen = await frame.evaluate(() => ({
      isFrame: window !== window.top,
      shell: typeof window.__WRENHOLD_SHELL__,
      electron: typeof window.electron,
    }));
    assert.deepEqual(seen, { isFrame: true, shell: 'object', electron: 'undefined' });
    assert.equal(await page.evaluate(() => typeof window.electron), 'object');
  });

  it('adds no global other than window.electron', async () => {
    const page = await harness.openPage({
      initScripts: [{ content: 'window.__globalsBefore = Object.getOwnPropertyNames(window);' }],
    });
    const added = await page.evaluate(() => {
      const before = new Set(window.__globalsBefore);
      // Frame indexes and the fixture page's own marker come from the page.
      const fromPage = (name) => /^\d+$/.test(name) || name === '__electronAtPageStart';
      return Object.getOwnPropertyNames(window).filter(
        (name) => !before.has(name) && name !== '__globalsBefore' && !fromPage(name),
      );
    });
    assert.deepEqual(added, ['electron']);
  });
});

describe('bridge script source', () => {
  it('is a classic ES2020 script, which the embedded Chromium 102 runs', async () => {
    const source = await readFile(bridgeScriptPath, 'utf8');
    assert.doesNotThrow(() => parse(source, { ecmaVersion: 2020, sourceType: 'script' }));
  });
});
