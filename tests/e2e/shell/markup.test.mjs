// Message markup in the real desktop window under Xvfb: frames of other origins inside the
// window never reach the desktop bridge (only the top-level page of the asset origin does),
// and a new user's message with bold, a spoiler, a code block, an emote of the realm and a
// link is drawn with each of them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { addRealmEmote, realmAdmin } from '../../../webclient/e2e/markupRealm.mjs';
import { startRealmServer } from '../../../webclient/e2e/realmServer.mjs';
import { artifactsDir, runDesktop, startXvfb, waitFor } from '../support/desktop.mjs';

// What a frame can see of the bridge, reported to the page that framed it. A frame of
// another origin cannot be read from outside, so it tells by itself.
const PROBE_PAGE = `<!doctype html><title>probe</title><script>
  const tryTypeof = (read) => { try { return typeof read(); } catch (error) { return 'blocked'; } };
  parent.postMessage({ probe: location.pathname, origin: location.origin,
    electron: typeof window.electron,
    qt: typeof window.qt,
    transport: tryTypeof(() => window.qt.webChannelTransport),
    parentBridge: tryTypeof(() => window.parent.electron),
    topBridge: tryTypeof(() => window.top.electron) }, '*');
</script>`;

function selfSignedCertificate() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-tls-'));
  const key = path.join(dir, 'key.pem');
  const cert = path.join(dir, 'cert.pem');
  const made = spawnSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=outside.test', '-keyout', key, '-out', cert], { encoding: 'utf8', timeout: 30000 });
  if (made.status !== 0) throw new Error(`openssl: ${made.stderr}`);
  const pair = { key: readFileSync(key), cert: readFileSync(cert) };
  rmSync(dir, { recursive: true, force: true });
  return pair;
}

let xvfb;
let proxy;
let tlsServer;
before(async () => {
  xvfb = await startXvfb();
  // Every outside host goes through this proxy; https tunnels to a local TLS server that
  // answers every address with the probe page.
  tlsServer = https.createServer(selfSignedCertificate(), (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(PROBE_PAGE);
  });
  await new Promise((resolve) => tlsServer.listen(0, '127.0.0.1', resolve));
  proxy = http.createServer((request, response) => response.writeHead(404).end());
  proxy.on('connect', (request, client, head) => {
    const tunnel = net.connect(tlsServer.address().port, '127.0.0.1', () => {
      client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      tunnel.write(head);
      tunnel.pipe(client);
      client.pipe(tunnel);
    });
    tunnel.on('error', () => client.destroy());
    client.on('error', () => tunnel.destroy());
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
});
after(async () => {
  proxy?.close();
  tlsServer?.close();
  await xvfb?.stop();
});

const throughProxy = () => ({ QTWEBENGINE_CHROMIUM_FLAGS: `--proxy-server=http://127.0.0.1:${proxy.address().port} --ignore-certificate-errors` });

describe('frames inside the desktop window', () => {
  // Frames the page's policy allows: a player as the renderer embeds it (sandboxed, scripts
  // and its own origin allowed) and the same address framed with no sandbox at all.
  const FRAMES = [
    { name: 'a player frame as the renderer makes it', path: '/embed/sandboxed', sandbox: 'allow-scripts allow-same-origin allow-presentation allow-popups allow-popups-to-escape-sandbox' },
    { name: 'a frame without a sandbox', path: '/embed/plain', sandbox: null },
  ];

  it('never hand the bridge to a frame of another origin', async () => {
    await runDesktop(xvfb.display, async (app) => {
      assert.deepEqual(await app.evaluate(`location.origin + ' ' + typeof window.electron`), { value: 'wrenhold://app object' });
      await app.evaluate(`(() => {
        window.__frameReports = [];
        window.addEventListener('message', (event) => window.__frameReports.push({ from: event.origin, ...event.data }));
        for (const frame of ${JSON.stringify(FRAMES)}) {
          const element = document.createElement('iframe');
          if (frame.sandbox !== null) element.setAttribute('sandbox', frame.sandbox);
          element.src = 'https://www.youtube.com' + frame.path;
          document.body.appendChild(element);
        }
      })()`);
      const reports = await waitFor(async () => {
        const { value } = await app.evaluate('window.__frameReports');
        return value.length === FRAMES.length ? value : null;
      }, { timeout: 20000, what: 'a report from every frame' });
      for (const frame of FRAMES) {
        const report = reports.find((entry) => entry.probe === frame.path);
        assert.ok(report, `${frame.name} reported`);
        assert.deepEqual(
          { from: report.from, electron: report.electron, qt: report.qt, transport: report.transport, parentBridge: report.parentBridge, topBridge: report.topBridge },
          { from: 'https://www.youtube.com', electron: 'undefined', qt: 'undefined', transport: 'blocked', parentBridge: 'blocked', topBridge: 'blocked' },
          frame.name,
        );
      }
      // The page that framed them still has its bridge.
      assert.deepEqual(await app.evaluate('typeof window.electron.getAppVersion'), { value: 'function' });
    }, throughProxy());
  });
});

// Page helpers run inside the window: fields by their label, buttons by their text or name.
const PAGE_HELPERS = `
  (window.__markup = {
    fill(label, value) {
      const node = [...document.querySelectorAll('label')].find((candidate) => candidate.textContent.trim() === label);
      const input = node ? document.getElementById(node.htmlFor) : null;
      if (!input) return false;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
      return true;
    },
    click(text, selector = 'button') {
      const target = [...document.querySelectorAll(selector)].find((node) => node.textContent.trim() === text || node.getAttribute('aria-label') === text);
      if (!target) return false;
      target.click();
      return true;
    },
    write(label, value) {
      const field = [...document.querySelectorAll('textarea')].find((node) => node.getAttribute('aria-label') === label);
      if (!field) return false;
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
      return true;
    },
    message(text) {
      return [...document.querySelectorAll('[role="log"] article')].find((node) => node.textContent.includes(text)) ?? null;
    },
  }) !== null`;

describe('a message with markup in the desktop window', () => {
  let realm;
  before(async () => {
    realm = await startRealmServer();
  });
  after(async () => {
    await realm?.stop();
  });

  it('shows bold, a spoiler, a code block, the realm\'s emote and a link, each drawn', async () => {
    const admin = await realmAdmin(realm);
    try {
      await addRealmEmote(realm, admin, 'lanternglow');
    } finally {
      admin.close();
    }
    const text = 'Desk **bold words** and ||hidden bit|| with :lanternglow: see https://example.org/guide\n```\nlet lamp = 1;\n```';
    await runDesktop(xvfb.display, async (app) => {
      const step = (expression, what) => waitFor(async () => (await app.evaluate(expression)).value === true, { timeout: 20000, what });
      await step(PAGE_HELPERS, 'the page helpers');
      await step(`window.__markup.fill('Realm server URL', ${JSON.stringify(realm.realmUrl)})`, 'the realm address field');
      await step(`window.__markup.click('Connect')`, 'the Connect button');
      await step(`window.__markup.click('Register', '[role="tab"]')`, 'the Register tab');
      await step(`window.__markup.fill('Confirm password', 'desk-pass-1')`, 'the confirmation field');
      await step(`window.__markup.fill('Username', 'desk_marker') && window.__markup.fill('Password', 'desk-pass-1')`, 'the account fields');
      await step(`window.__markup.click('Create account')`, 'the Create account button');
      await step(`window.__markup.write('Message #general', ${JSON.stringify(text)})`, 'the composer of #general');
      await step(`window.__markup.click('Send')`, 'the Send button');
      await step(`(() => { const m = window.__markup.message('Desk'); return m !== null && m.closest('[data-status]') === null; })()`, 'the message, confirmed by the realm');

      const drawn = await waitFor(async () => {
        const { value } = await app.evaluate(`(() => {
          const message = window.__markup.message('Desk');
          const emote = message.querySelector('img[title="lanternglow"]');
          const link = [...message.querySelectorAll('a')].find((a) => a.textContent === 'https://example.org/guide');
          return {
            bold: message.querySelector('strong')?.textContent ?? null,
            spoiler: [...message.querySelectorAll('[role="button"], button')].some((node) => node.getAttribute('aria-label') === 'Spoiler' || node.textContent === 'Spoiler'),
            code: message.querySelector('pre')?.textContent.trim() ?? null,
            emoteLoaded: emote ? emote.complete && emote.naturalWidth === 64 : false,
            link: link ? link.getAttribute('rel') : null,
          };
        })()`);
        return value.emoteLoaded ? value : null;
      }, { timeout: 20000, what: 'the realm emote drawn in the message' });
      assert.deepEqual(drawn, { bold: 'bold words', spoiler: true, code: 'let lamp = 1;', emoteLoaded: true, link: 'noreferrer noopener' });
      // The start splash leaves by itself; the picture shows the message once it has.
      await step(`document.querySelector('[data-testid="splash"]') === null`, 'the splash to leave');
      mkdirSync(artifactsDir, { recursive: true });
      assert.equal((await app.control({ op: 'screenshot', path: path.join(artifactsDir, 'desktop-markup-message.png') })).ok, true);
    });
  });
});
