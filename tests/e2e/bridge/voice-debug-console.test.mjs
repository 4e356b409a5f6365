// The voice debug console page in Chromium, loaded from the same data: address
// the shell builds, with a stand-in for the window shell's event interface.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { chromium } from 'playwright-core';

const page = readFileSync(new URL('../../../diagnostics/voice_debug_console.html', import.meta.url));

// Every byte but ASCII letters, digits and "-._~" as %XX, as the shell encodes it.
function dataAddress(bytes) {
  let address = 'data:text/html;charset=utf-8,';
  for (const byte of bytes) {
    const c = String.fromCharCode(byte);
    address += /[A-Za-z0-9\-._~]/.test(c) ? c : `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
  }
  return address;
}

// Window shells of three kinds: one whose listen works and keeps the handler
// for the test to call, one whose listen rejects, and none at all.
const shells = {
  working: `window.__WRENHOLD_SHELL__ = {
      listen(event, handler) {
        window.__listened = event;
        window.__emit = (payload) => handler({ event, payload });
        return Promise.resolve(() => {});
      },
    };`,
  rejecting: `window.__WRENHOLD_SHELL__ = {
      listen() { return Promise.reject(new Error('channel closed')); },
    };`,
  missing: '',
};

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
});
after(async () => { await browser?.close(); });

async function openConsole(shell) {
  const context = await browser.newContext({ locale: 'en-US', timezoneId: 'UTC' });
  if (shell) await context.addInitScript({ content: shell });
  const tab = await context.newPage();
  await tab.goto(dataAddress(page), { timeout: 15000 });
  await tab.waitForFunction(() => document.querySelectorAll('.entry').length > 0, null, { timeout: 15000 });
  return { tab, close: () => context.close() };
}

const rows = (tab) => tab.$$eval('.entry', (els) => els.map((e) => ({ className: e.className, text: e.textContent })));

describe('voice debug console page', () => {
  it('shows its heading and subscribes to voice entries, then says it is ready', async () => {
    const { tab, close } = await openConsole(shells.working);
    try {
      assert.equal(await tab.title(), 'Wrenhold Voice Debug Console');
      assert.equal(await tab.textContent('h1'), 'Wrenhold Voice Debug Console');
      assert.equal(await tab.evaluate(() => window.__listened), 'voice-debug-entry');
      const [ready] = await rows(tab);
      assert.equal(ready.className, 'entry info');
      assert.match(ready.text, /^\[\d{1,2}:\d{2}:\d{2} [AP]M\] INFO window-shell: Voice debug console ready$/);
      const colours = await tab.evaluate(() => {
        const body = getComputedStyle(document.body);
        return [body.backgroundColor, body.color, getComputedStyle(document.querySelector('header')).position];
      });
      assert.deepEqual(colours, ['rgb(17, 18, 20)', 'rgb(215, 218, 223)', 'sticky']);
    } finally {
      await close();
    }
  });

  const at = Date.UTC(2026, 0, 2, 15, 4, 5);
  const cases = [
    {
      label: 'a full entry with details',
      entry: { at, level: 'warn', scope: 'rtc', message: 'ice restart', details: { attempt: 2 } },
      className: 'entry warn',
      text: '[3:04:05 PM] WARN rtc: ice restart\n{\n  "attempt": 2\n}',
    },
    {
      label: 'an entry with null details and the default level and scope',
      entry: { at, message: 'joined', details: null },
      className: 'entry info',
      text: '[3:04:05 PM] INFO voice: joined',
    },
    {
      label: 'an entry without a message, shown whole',
      entry: { at, level: 'debug', stats: [1, 2] },
      className: 'entry debug',
      text: '[3:04:05 PM] DEBUG voice: {"at":1767366245000,"level":"debug","stats":[1,2]}',
    },
    {
      label: 'a text entry',
      entry: 'hello',
      className: 'entry info',
      text: /^\[\d{1,2}:\d{2}:\d{2} [AP]M\] INFO voice: "hello"$/,
    },
  ];
  it('adds one row per entry', async () => {
    const { tab, close } = await openConsole(shells.working);
    try {
      for (const { label, entry, className, text } of cases) {
        await tab.evaluate((payload) => window.__emit(payload), entry);
        const last = (await rows(tab)).at(-1);
        assert.equal(last.className, className, label);
        if (text instanceof RegExp) assert.match(last.text, text, label);
        else assert.equal(last.text, text, label);
      }
      await tab.click('#clear');
      assert.deepEqual(await rows(tab), []);
    } finally {
      await close();
    }
  });

  for (const kind of ['rejecting', 'missing']) {
    it(`warns when it cannot subscribe (${kind} shell), then is ready`, async () => {
      const { tab, close } = await openConsole(shells[kind]);
      try {
        await tab.waitForFunction(() => document.querySelectorAll('.entry').length >= 2, null, { timeout: 15000 });
        const [warning, ready] = await rows(tab);
        assert.equal(warning.className, 'entry warn');
        assert.match(warning.text, /WARN window-shell: Could not attach the voice debug listener\n"/);
        if (kind === 'rejecting') assert.match(warning.text, /channel closed/);
        assert.match(ready.text, /INFO window-shell: Voice debug console ready$/);
      } finally {
        await close();
      }
    });
  }
});
