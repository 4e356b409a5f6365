// The wizard window's render probe in a plain Chromium, on pages served with the
// app's own content security policy: a page that never renders gets the failure
// block with what went wrong, drawn over the whole window; one that renders does not.
import assert from 'node:assert/strict';
import http from 'node:http';
import { fileURLToPath } from 'node:url';
import { after, before, it } from 'node:test';
import { chromium } from 'playwright-core';
import { policyHeader } from '../../../webclient/src/securityPolicy/policyText.mjs';

const probePath = fileURLToPath(new URL('../../../shell/windows/wizard_render_probe.js', import.meta.url));

// Scripts come from files of the page's origin: the policy refuses inline ones.
const pages = {
  '/silent': ['text/html', '<!doctype html><title>w</title><div id="root"></div>'],
  '/throws': ['text/html', '<!doctype html><title>w</title><div id="root"></div><script src="/throws.js"></script>'],
  '/throws.js': ['text/javascript', "Promise.reject(new Error('late'));\nthrow new Error('boom');\n"],
  '/renders': ['text/html', '<!doctype html><title>w</title><div id="root"></div><script src="/renders.js"></script>'],
  '/renders.js': ['text/javascript', "document.getElementById('root').appendChild(document.createElement('main'));\n"],
  '/no-root': ['text/html', '<!doctype html><title>w</title><p>nothing</p>'],
};

let server;
let browser;
before(async () => {
  server = http.createServer((request, response) => {
    const [type, body] = pages[new URL(request.url, 'http://probe').pathname] ?? ['text/plain', null];
    response.writeHead(body ? 200 : 404, { 'content-type': type, 'content-security-policy': policyHeader() }).end(body ?? '');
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
    lines: ['standalone: null', 'captured errors (2):', /^error: Uncaught Error: boom @ http:\/\/127\.0\.0\.1:\d+\/throws\.js:2:\d+$/,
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
        return [s.position, s.zIndex, s.top, s.right, s.bottom, s.left, s.overflow, s.whiteSpace, s.fontSize,
          s.lineHeight, s.color, s.backgroundColor, s.paddingTop, s.marginTop];
      });
      assert.deepEqual(style, ['fixed', '2147483647', '0px', '0px', '0px', '0px', 'auto', 'pre-wrap', '12px', '19.2px',
        'rgb(242, 243, 245)', 'rgb(30, 31, 34)', '20px', '0px']);
      // It covers the window: the topmost element at the centre is the block.
      const covers = await page.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.id);
      assert.equal(covers, 'wrenhold-wizard-render-failure');
    } finally {
      await context.close();
    }
  });
}
