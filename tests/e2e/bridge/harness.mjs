// Serves the fixture pages on a loopback port and opens them in Debian's
// Chromium with the fake shell and the bridge script injected before page code.
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const fixturesDir = new URL('./fixtures/', import.meta.url);
export const bridgeScriptPath = fileURLToPath(new URL('../../../shell/bridge/bridge.js', import.meta.url));
const fakeShellPath = fileURLToPath(new URL('fake-shell.js', fixturesDir));

// Only these files are served; anything else is a 404.
const servedPages = new Map([
  ['/index.html', 'index.html'],
  ['/frame.html', 'frame.html'],
]);

const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

async function startFixtureServer() {
  const server = http.createServer(async (request, response) => {
    const file = servedPages.get(new URL(request.url, 'http://fixture').pathname);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    const body = await readFile(new URL(file, fixturesDir));
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

// One browser and one server per test file; a fresh context per page.
export async function startHarness() {
  const server = await startFixtureServer();
  // Playwright gives every launch its own fresh temporary profile folder.
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
  const baseUrl = `http://127.0.0.1:${server.address().port}`;
  const contexts = [];

  return {
    // initScripts: extra scripts ({ content } or { path }) run after the fake
    // shell and before the bridge script.
    async openPage({ withShell = true, initScripts = [] } = {}) {
      const context = await browser.newContext();
      contexts.push(context);
      if (withShell) await context.addInitScript({ path: fakeShellPath });
      for (const script of initScripts) await context.addInitScript(script);
      await context.addInitScript({ path: bridgeScriptPath });
      const page = await context.newPage();
      await page.goto(`${baseUrl}/index.html`);
      return page;
    },
    async closePages() {
      await Promise.all(contexts.splice(0).map((context) => context.close()));
    },
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
