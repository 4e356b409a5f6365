// The content security policy of the asset origin in the real desktop window under Xvfb
// (Qt WebEngine, Chromium 102): what the asset handler answers, that the client boots and
// follows deep links within the policy, and that injected code is blocked and reported
// to the client debug log.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { policyHeader, policyMetaContent } from '../../../webclient/src/securityPolicy/policyText.mjs';
import { runDesktop, startXvfb, waitFor } from '../support/desktop.mjs';

const HOME_HEADING = 'Your communities, your servers.';

let xvfb;
before(async () => { xvfb = await startXvfb(); });
after(async () => { await xvfb?.stop(); });

const withDesktop = (run, extraEnv) => runDesktop(xvfb.display, run, extraEnv);

// The client debug log's policy entries: what the page reported through the bridge.
function policyEntries(home) {
  const file = path.join(home.state, 'app.wrenhold.desktop', 'logs', 'client-debug.log');
  if (!existsSync(file)) return [];
  return readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line))
    .filter((entry) => entry?.scope === 'security-policy');
}

// Plain synchronous reads: a page that navigates meanwhile cannot strand them.
async function read(app, js) {
  return (await app.control({ op: 'eval', js })).result;
}

// `text` is the heading itself, or a pattern for headings that name a state.
async function headingShown(app, text) {
  const pattern = text instanceof RegExp ? text : new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
  await waitFor(() => read(app,
    `[...document.querySelectorAll('h1')].some((h) => new RegExp(${JSON.stringify(pattern.source)}, ${JSON.stringify(pattern.flags)}).test(h.textContent))`),
  { what: `the heading ${pattern}` });
}

async function navigate(app, url) {
  await app.control({ op: 'navigate', url });
  await waitFor(async () => (await read(app, 'location.href + " " + document.readyState')) === `${url} complete`,
    { what: `${url} to load` });
}

// Another origin (a loopback port of its own): a script, and a page that frames the client.
async function startForeignScriptServer() {
  const server = createServer((request, response) => {
    if (request.url === '/framer') {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end('<!doctype html><title>framer</title><iframe src="wrenhold://app/"></iframe>');
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/javascript' });
    response.end('window.__foreignRan = true;');
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { url: `${origin}/outside.js`, framer: `${origin}/framer`, close: () => new Promise((done) => server.close(done)) };
}

describe('content security policy in the desktop window', () => {
  it('answers every document with the policy header and carries it in the page', async () => {
    await withDesktop(async (app) => {
      for (const route of ['/', '/index.html', '/channels/a/b', '/invite/abc123', '/webauthn/register/flow-1']) {
        const answer = await app.control({ op: 'asset', path: route });
        assert.equal(answer.found, true, route);
        assert.match(answer.mimeType, /^text\/html/, route);
        assert.equal(answer.headers['Content-Security-Policy'], policyHeader(), `${route}: the header`);
        const metas = answer.body.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)"/g) ?? [];
        assert.equal(metas.length, 1, `${route}: one policy tag in the document`);
        assert.ok(answer.body.indexOf(metas[0]) < answer.body.indexOf('<script'), `${route}: the policy comes before any script`);
      }
      const icon = await app.control({ op: 'asset', path: '/favicon.svg' });
      assert.equal(icon.found, true);
      assert.deepEqual(icon.headers, {}, 'a file that is no document gets no policy');

      const inForce = await app.evaluate(
        `document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null`);
      assert.equal(inForce.value, policyMetaContent());
    });
  });

  it('boots and follows deep links with no violation and every asset from the app root', async () => {
    await withDesktop(async (app, home) => {
      await headingShown(app, HOME_HEADING);
      // The invite page's heading names the invite's state: looking it up, or why it failed.
      const routes = [['/channels/a/b', HOME_HEADING], ['/invite/abc123', /invite/i],
        ['/webauthn/device-approval/flow-1', 'Approve this device']];
      for (const [route, heading] of routes) {
        await navigate(app, `wrenhold://app${route}`);
        await headingShown(app, heading);
        const resources = await read(app, `performance.getEntriesByType('resource').map((entry) => entry.name)`);
        const scripts = resources.filter((name) => name.endsWith('.js'));
        assert.ok(scripts.length > 0, `${route}: scripts loaded`);
        for (const name of scripts) assert.match(name, /^wrenhold:\/\/app\/assets\//, `${route}: ${name}`);
      }
      await new Promise((done) => setTimeout(done, 500));
      assert.deepEqual(policyEntries(home), []);
    });
  });

  it('blocks injected inline code and a foreign script, and logs each to the client debug log', async () => {
    const foreign = await startForeignScriptServer();
    try {
      await withDesktop(async (app, home) => {
        await headingShown(app, HOME_HEADING);
        // Injected through the test switch (it runs outside the page's policy); what it
        // adds to the page is judged by the page's policy like anything else.
        const { value: ran, error } = await app.evaluate(`(async () => {
          const inline = document.createElement('script');
          inline.textContent = 'window.__inlineRan = true;';
          document.body.append(inline);
          document.body.insertAdjacentHTML('beforeend',
            '<img src="/favicon.svg" onload="window.__handlerRan = true">');
          const link = document.createElement('a');
          link.href = 'javascript:window.__javascriptUrlRan = true';
          document.body.append(link);
          link.click();
          const outside = document.createElement('script');
          outside.src = ${JSON.stringify(foreign.url)};
          const foreign = await new Promise((done) => {
            outside.onload = () => done('loaded');
            outside.onerror = () => done('refused');
            document.body.append(outside);
          });
          await new Promise((done) => setTimeout(done, 500));
          return { inline: window.__inlineRan === true, handler: window.__handlerRan === true,
            javascriptUrl: window.__javascriptUrlRan === true, foreign, foreignRan: window.__foreignRan === true };
        })()`);
        assert.equal(error, undefined);
        assert.deepEqual(ran, { inline: false, handler: false, javascriptUrl: false, foreign: 'refused', foreignRan: false });

        const entries = await waitFor(() => {
          const found = policyEntries(home);
          return found.length >= 4 ? found : null;
        }, { what: 'four policy entries in the client debug log' });
        const blocked = entries.map((entry) => entry.details.blocked);
        assert.equal(blocked.filter((uri) => uri === 'inline').length, 3, JSON.stringify(entries));
        assert.ok(blocked.includes(foreign.url), JSON.stringify(entries));
        assert.ok(entries.some((entry) => entry.details.sample.includes('__inlineRan')));
        assert.ok(entries.some((entry) => entry.details.sample.includes('__handlerRan')));
      });
    } finally {
      await foreign.close();
    }
  });

  // What a frame-ancestors 'none' header would do, for an engine that takes no headers
  // from the asset handler: no page, ours or another's, shows the client in a frame.
  it('refuses to show the client in a frame of another page', async () => {
    const outside = await startForeignScriptServer();
    try {
      await withDesktop(async (app) => {
        await headingShown(app, HOME_HEADING);
        // A client that boots marks its storage; start from none.
        await read(app, 'localStorage.clear(), true');
        await navigate(app, outside.framer);
        await new Promise((done) => setTimeout(done, 3000));
        // A file of the origin that is no client: it shows the storage without booting.
        await navigate(app, 'wrenhold://app/favicon.svg');
        assert.equal(await read(app, 'localStorage.length'), 0, 'the framed client never booted');
      });
    } finally {
      await outside.close();
    }
  });
});
