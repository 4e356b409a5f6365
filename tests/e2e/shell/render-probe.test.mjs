// The wizard window's render probe in a plain Chromium: a page that never
// renders gets the failure block with what went wrong; one that renders does not.
import assert from 'node:assert/strict';
import http from 'node:http';
import { fileURLToPath } from 'node:url';
import { after, before, it } from 'node:test';
import { chromium } from 'playwright-core';

const probePath = fileURLToPath(new URL('../../../shell/windows/wizard_render_probe.js', import.meta.url));

const pages = {
  '/silent': '<!doctype html><title>w</title><div id="root"></div>',
  '/throws': `<!doctype html><title>w</title><div id="root"></div>
    <script>Promise.reject(new Error('late')); throw new Error('boom');</script>`,
  '/renders': `<!doctype html><title>w</title><div id="root"></div>
    <script>document.getElementById('root').appendChild(document.createElement('main'));</script>`,
  '/no-root': '<!doctype html><title>w</title><p>nothing</p>',
};

let server;
let browser;
before(async () => {
  server = http.createServer((request, response) => {
    const body = pages[new URL(request.url, 'http://probe').pathname];
    response.writeHead(body ? 200 : 404, { 'content-type': 'text/html' }).end(body ?? '');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
});
after(async () => {
  await browser?.close();
  server?.close();
});

const cases = [
  {
    name: 'a page whose script never runs shows the block with no errors',
    path: '/silent?standalone=screenshare-wizard',
    lines: ['Wrenhold Screen Share Wizard failed to render.', 'standalone: screenshare-wizard', 'window.electron present: false',
      '#root childCount: 0', 'captured errors (0):', '(none captured — the bundle likely never executed)'],
  },
  {
    name: 'errors and rejections of the page are listed',
    path: '/throws',
    lines: ['standalone: null', 'captured errors (2):', /^error: Uncaught Error: boom @ http:\/\/127\.0\.0\.1:\d+\/throws:2:\d+$/,
      /^unhandledrejection: Error: late/],
  },
  { name: 'without a root element the block says so', path: '/no-root', lines: ['#root childCount: (no #root element)'] },
  { name: 'a page that renders shows no block', path: '/renders', lines: null },
];

for (const c of cases) {
  it(c.name, async () => {
    const context = await browser.newContext();
    try {
      await context.addInitScript({ path: probePath });
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}${c.path}`);
      assert.equal(await page.evaluate(() => window.__WRENHOLD_STANDALONE__), 'screenshare-wizard');
      const early = await page.evaluate(() => !!document.getElementById('wrenhold-wizard-render-failure'));
      assert.equal(early, false, 'the block waits four seconds');
      await page.waitForTimeout(4500);
      const text = await page.evaluate(() => document.getElementById('wrenhold-wizard-render-failure')?.textContent ?? null);
      if (c.lines === null) {
        assert.equal(text, null);
        return;
      }
      assert.notEqual(text, null);
      const lines = text.split('\n');
      for (const expected of c.lines) {
        if (typeof expected === 'string') assert.ok(lines.includes(expected), `${expected}\n---\n${text}`);
        else assert.ok(lines.some((line) => expected.test(line)), `${expected}\n---\n${text}`);
      }
      const style = await page.evaluate(() => {
        const s = getComputedStyle(document.getElementById('wrenhold-wizard-render-failure'));
        return [s.position, s.zIndex, s.top, s.bottom, s.backgroundColor];
      });
      assert.deepEqual(style, ['fixed', '2147483647', '0px', '0px', 'rgb(30, 31, 34)']);
    } finally {
      await context.close();
    }
  });
}
