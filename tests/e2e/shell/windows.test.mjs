// Windows and links of the real desktop program under Xvfb: fullscreen, the
// wizard and sign-in windows, links that ask for a new window, closing through
// the page, quit signals and relaunching.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { spawnSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { binDir, control, desktopEnv, freshHome, launchDesktop, runDesktop, startXvfb, stopChild, waitFor } from '../support/desktop.mjs';

let xvfb;
let server;
let tlsServer;
const hostsSeen = [];

function outsidePage(request, response) {
  hostsSeen.push(request.headers.host.replace(/:\d+$/, ''));
  if (request.url.endsWith('/frame-probe')) {
    // Tells its parent what of the shell it can see.
    response.end(`<!doctype html><script>
      var transport = typeof qt !== 'undefined' && qt.webChannelTransport ? 'present' : 'absent';
      parent.postMessage({ transport: transport, electron: typeof window.electron,
        shell: typeof window.__WRENHOLD_SHELL__ }, '*');
    </script>`);
    return;
  }
  response.end('<!doctype html><title>outside</title><p>outside page</p>');
}

// A throwaway certificate for the https side of the proxy; the program under test is
// told to accept it (throughProxy({ tls: true })).
function selfSignedCertificate() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-tls-'));
  const key = path.join(dir, 'key.pem');
  const cert = path.join(dir, 'cert.pem');
  const made = spawnSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=outside.test',
    '-keyout', key, '-out', cert], { encoding: 'utf8', timeout: 30000 });
  if (made.status !== 0) throw new Error(`openssl: ${made.stderr}`);
  const pair = { key: readFileSync(key), cert: readFileSync(cert) };
  rmSync(dir, { recursive: true, force: true });
  return pair;
}

before(async () => {
  xvfb = await startXvfb();
  // The proxy for every outside host (see throughProxy), so a navigation
  // that went ahead shows up as a request with its Host header. https
  // requests tunnel (CONNECT) to a local TLS server with the same pages.
  tlsServer = https.createServer(selfSignedCertificate(), outsidePage);
  await new Promise((resolve) => tlsServer.listen(0, '127.0.0.1', resolve));
  server = http.createServer(outsidePage);
  server.on('connect', (request, client, head) => {
    const tunnel = net.connect(tlsServer.address().port, '127.0.0.1', () => {
      client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      tunnel.write(head);
      tunnel.pipe(client);
      client.pipe(tunnel);
    });
    tunnel.on('error', () => client.destroy());
    client.on('error', () => tunnel.destroy());
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
});
after(async () => {
  server?.close();
  tlsServer?.close();
  await xvfb?.stop();
});

const throughProxy = ({ tls = false } = {}) =>
  `--proxy-server=http://127.0.0.1:${server.address().port}${tls ? ' --ignore-certificate-errors' : ''}`;

// A stand-in for the desktop's link handler: records the one argument it gets. With
// `hang`, it then never returns, like xdg-open running a browser in the foreground under
// a window manager it does not know.
function fakeLinkOpener({ hang = false } = {}) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-opener-'));
  const log = path.join(dir, 'opened');
  writeFileSync(path.join(dir, 'xdg-open'),
    `#!/bin/sh\nprintf '%s\\n' "$#:$1" >> "${log}"\n${hang ? 'exec sleep 600\n' : ''}`);
  chmodSync(path.join(dir, 'xdg-open'), 0o755);
  return {
    env: { PATH: `${dir}:${process.env.PATH}` },
    opened: () => {
      try {
        return readFileSync(log, 'utf8').split('\n').filter(Boolean);
      } catch {
        return [];
      }
    },
    cleanup: () => rmSync(dir, { recursive: true, force: true }),
  };
}

// A browser that records the one argument it gets and then runs on, like a browser window
// left open. xdg-open's generic path is made to find it alone: no desktop is named, no
// application folder holds a handler for web links, and $BROWSER names it.
function lines(file) {
  try {
    return readFileSync(file, 'utf8').split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

function fakeBrowser() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-browser-'));
  const log = path.join(dir, 'opened');
  const program = path.join(dir, 'browser');
  const pids = path.join(dir, 'pids');
  writeFileSync(program, `#!/bin/sh\necho $$ >> "${pids}"\nprintf '%s\\n' "$#:$1" >> "${log}"\nexec sleep 120\n`);
  chmodSync(program, 0o755);
  mkdirSync(path.join(dir, 'data'));
  return {
    env: {
      BROWSER: program, XDG_CURRENT_DESKTOP: '', DESKTOP_SESSION: '', XDG_DATA_HOME: path.join(dir, 'data'),
      XDG_DATA_DIRS: path.join(dir, 'data'),
    },
    opened: () => lines(log),
    // The browsers started, by process id: ended at clean-up, as a person closing them would.
    running: () => lines(pids).map(Number).filter((pid) => {
      try {
        process.kill(pid, 0);
        return true;
      } catch {
        return false;
      }
    }),
    cleanup: () => {
      for (const pid of lines(pids).map(Number)) {
        try {
          process.kill(pid, 'SIGTERM');
        } catch {
          // already gone
        }
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

const withDesktop = (run, extraEnv) => runDesktop(xvfb.display, run, extraEnv);

const windowsOf = async (app) => (await app.control({ op: 'windows' })).windows;

describe('fullscreen', () => {
  it('goes fullscreen and back, and each change reaches the subscribed page once', async () => {
    await withDesktop(async (app) => {
      await app.evaluate(`(() => {
        window.fullscreenEvents = [];
        window.electron.onWindowFullscreenChanged((p) => window.fullscreenEvents.push(p));
        return new Promise((r) => setTimeout(r, 300));
      })()`);
      assert.deepEqual(await app.evaluate('window.electron.setWindowFullscreen(true)'), { value: null });
      assert.deepEqual(await app.evaluate('window.electron.getWindowFullscreen()'), { value: true });
      assert.equal((await app.control({ op: 'window' })).fullscreen, true);
      assert.deepEqual(await app.evaluate('window.electron.setWindowFullscreen(false)'), { value: null });
      assert.deepEqual(await app.evaluate('window.electron.getWindowFullscreen()'), { value: false });
      const events = await waitFor(async () => {
        const { value } = await app.evaluate('window.fullscreenEvents');
        return value.length >= 2 && value;
      }, { what: 'two fullscreen events' });
      await app.evaluate('new Promise((r) => setTimeout(r, 300))');
      assert.deepEqual((await app.evaluate('window.fullscreenEvents')).value, [true, false]);
      assert.deepEqual(events, [true, false]);
    });
  });
});

describe('screen-share wizard window', () => {
  it('refuses while its switch is off', async () => {
    await withDesktop(async (app) => {
      const { value } = await app.evaluate('window.electron.openScreenshareWizard()');
      assert.equal(value.ok, false);
      assert.equal(value.reason, 'standalone_wizard_disabled');
      assert.deepEqual(Object.keys(await windowsOf(app)), ['main']);
    });
  });

  it('opened twice stays one window, with the bridge and the standalone marker', async () => {
    await withDesktop(async (app) => {
      assert.deepEqual(await app.evaluate('window.electron.openScreenshareWizard()'), { value: { ok: true } });
      assert.deepEqual(await app.evaluate('window.electron.openScreenshareWizard()'), { value: { ok: true } });
      const windows = await windowsOf(app);
      assert.deepEqual(Object.keys(windows).sort(), ['main', 'screenshare-wizard']);
      const wizard = windows['screenshare-wizard'];
      assert.equal(wizard.title, 'Wrenhold Screen Share Wizard');
      assert.deepEqual([wizard.width, wizard.height], [1040, 760]);
      assert.match(wizard.url, /^wrenhold:\/\/app\/index\.html\?standalone=screenshare-wizard$/);
      const page = await waitFor(async () => {
        const { result } = await app.control({
          op: 'eval', label: 'screenshare-wizard',
          js: 'JSON.stringify([typeof window.electron, window.__WRENHOLD_STANDALONE__ ?? null])',
        });
        return result && JSON.parse(result)[0] === 'object' && JSON.parse(result);
      }, { what: 'the wizard page with its bridge' });
      assert.deepEqual(page, ['object', 'screenshare-wizard']);
      const loaded = /\[screenshare-wizard\] page loaded: wrenhold:\/\/app\/index\.html\?standalone=screenshare-wizard Finished/;
      await waitFor(() => loaded.test(app.output()), { what: 'the page-load line of the wizard' });
    }, { WRENHOLD_DESKTOP_STANDALONE_WIZARD: 'yes' });
  });
});

describe('sign-in windows', () => {
  it('opens at its size and title, without the bridge, and stays on its service\'s domains', async () => {
    await withDesktop(async (app) => {
      hostsSeen.length = 0;
      assert.deepEqual(await app.evaluate('window.electron.embedLoginOpen("x")'), { value: { ok: true } });
      const signIn = (await windowsOf(app))['embed-login-x'];
      assert.equal(signIn.title, 'Log in to X');
      assert.deepEqual([signIn.width, signIn.height], [1000, 700]);

      const label = 'embed-login-x';
      const urlOf = async () => (await windowsOf(app))[label].url;
      // Listed domain (the scheme is not the guard's business): it loads.
      await app.control({ op: 'navigate', label, url: 'http://www.x.com/allowed' });
      await waitFor(async () => (await urlOf()) === 'http://www.x.com/allowed', { what: 'the allowed page' });
      await waitFor(() => hostsSeen.includes('www.x.com'), { what: 'the request for www.x.com' });
      const pageKnowsNoShell = await waitFor(async () => {
        const { result } = await app.control({
          op: 'eval', label, js: 'document.readyState === "complete" && [typeof window.electron, typeof window.__WRENHOLD_SHELL__, typeof window.qt].join()',
        });
        return result;
      }, { what: 'the outside page to load' });
      assert.equal(pageKnowsNoShell, 'undefined,undefined,undefined');

      // Look-alikes and foreign hosts, by the page itself and by the window: refused silently.
      const lookAlikes = [
        'http://evil-x.com/', 'http://x.com.evil.net/', 'http://x.com.evil.net./', 'http://www.evil-x.com/',
        'http://127.0.0.1/', 'http://x.com:80@evil.example/', 'http://evil.example\\@x.com/', 'http://x.com%2eevil.example/',
      ];
      for (const url of lookAlikes) {
        await app.control({ op: 'eval', label, js: `location.href = ${JSON.stringify(url)}; 0` });
        await app.control({ op: 'navigate', label, url });
      }
      await new Promise((r) => setTimeout(r, 1500));
      // Still on X: Qt's parser reads "evil.example\\@x.com" as user-info before x.com, which the guard
      // rightly lets through, so the window may sit on that address of x.com.
      assert.ok(['x.com', 'www.x.com'].includes(new URL(await urlOf()).hostname), await urlOf());
      // Only X's own hosts were ever asked for (a parser may read "a\\@x.com" as user-info before x.com).
      assert.deepEqual(hostsSeen.filter((host) => host !== 'x.com' && host !== 'www.x.com'), []);

      // Asked again: the same window comes to the front, where it was.
      const before = await urlOf();
      assert.deepEqual(await app.evaluate('window.electron.embedLoginOpen("x")'), { value: { ok: true } });
      assert.equal(await urlOf(), before);
      assert.deepEqual(await app.evaluate('window.electron.embedLoginOpen("X")'),
        { value: { ok: false, reason: 'unknown_platform', message: 'Unknown platform: X' } });
    }, { QTWEBENGINE_CHROMIUM_FLAGS: throughProxy() });
  });
});

describe('new windows from outside pages', () => {
  // The page of a sign-in window, with a link of each kind at a known place.
  const LINKS = `(() => {
    document.body.innerHTML = '';
    document.body.style.margin = '0';
    for (const [i, href] of [['web', 'https://elsewhere.test/from-link'], ['mail', 'mailto:someone@elsewhere.test']]) {
      const a = document.createElement('a');
      a.href = href;
      a.target = '_blank';
      a.textContent = i;
      a.style.cssText = 'position:absolute;left:0;width:200px;height:40px;display:block;top:' + (i === 'web' ? 0 : 100) + 'px';
      document.body.appendChild(a);
    }
    return true;
  })()`;

  it('open only web links the user clicked, never a mail handler or what a script opens', async () => {
    const opener = fakeLinkOpener();
    try {
      await withDesktop(async (app) => {
        const label = 'embed-login-x';
        assert.deepEqual(await app.evaluate('window.electron.embedLoginOpen("x")'), { value: { ok: true } });
        await app.control({ op: 'navigate', label, url: 'http://x.com/links' });
        await waitFor(async () => {
          const { result } = await app.control({ op: 'eval', label, js: 'document.readyState === "complete" && location.host' });
          return result === 'x.com';
        }, { what: 'the outside page' });
        // Scripts, with no gesture: nothing reaches the opener.
        await app.control({ op: 'eval', label, js: `window.open('https://elsewhere.test/by-script'); window.open('mailto:a@elsewhere.test'); window.open('tel:+100'); 0` });
        await app.control({ op: 'eval', label, js: LINKS });
        // The user's clicks: the mail link stays closed, the web link goes to the system's handler.
        await app.control({ op: 'click', label, x: 20, y: 120 });
        await app.control({ op: 'click', label, x: 20, y: 20 });
        await waitFor(() => opener.opened().length > 0, { what: 'the clicked web link' });
        await new Promise((r) => setTimeout(r, 800));
        assert.deepEqual(opener.opened(), ['1:https://elsewhere.test/from-link']);
        assert.match(app.output(), /\[links\] an outside page's new window was not opened: https:\/\/elsewhere\.test\/by-script/);
        assert.deepEqual(Object.keys(await windowsOf(app)).sort(), ['embed-login-x', 'main']);
      }, { ...opener.env, QTWEBENGINE_CHROMIUM_FLAGS: throughProxy() });
    } finally {
      opener.cleanup();
    }
  });
});

describe('clicks in sign-in and passkey windows', () => {
  // An outside link with no target of its own: a middle-click or a Ctrl- or
  // Shift-click asks for a new window, which must never be one of the app's.
  const PLAIN_LINK = `(() => {
    document.body.innerHTML = '';
    document.body.style.margin = '0';
    const a = document.createElement('a');
    a.href = 'https://elsewhere.test/clicked';
    a.textContent = 'elsewhere';
    a.style.cssText = 'position:absolute;left:0;top:0;width:200px;height:40px;display:block';
    document.body.appendChild(a);
    return true;
  })()`;
  const cases = [
    { name: 'sign-in', label: 'embed-login-x', open: 'window.electron.embedLoginOpen("x")', page: 'http://x.com/links', env: {} },
    { name: 'passkey', label: 'passkey', open: 'window.electron.openPasskeyWindow("https://id.example.test/links")',
      page: 'https://id.example.test/links', env: { WRENHOLD_DESKTOP_PASSKEY_WEBVIEW: '1' } },
  ];
  for (const c of cases) {
    it(`a middle-click or a modified click on an outside link in the ${c.name} window opens no app window`, async () => {
      const opener = fakeLinkOpener();
      try {
        await withDesktop(async (app) => {
          const { label } = c;
          assert.deepEqual(await app.evaluate(c.open), { value: { ok: true } });
          await app.control({ op: 'navigate', label, url: c.page });
          await waitFor(async () => {
            const { result } = await app.control({ op: 'eval', label, js: 'document.readyState === "complete" && location.href' });
            return result === c.page;
          }, { what: `the ${c.name} page` });
          await app.control({ op: 'eval', label, js: PLAIN_LINK });
          for (const keys of [{ button: 'middle' }, { ctrl: true }, { shift: true }]) {
            await app.control({ op: 'click', label, x: 20, y: 20, ...keys });
          }
          await waitFor(() => opener.opened().length === 3, { what: 'the three clicks at the system\'s handler' });
          await new Promise((r) => setTimeout(r, 800));
          assert.deepEqual(Object.keys(await windowsOf(app)).sort(), ['main', label].sort());
          assert.equal((await windowsOf(app))[label].url, c.page);
          assert.deepEqual(opener.opened(), Array(3).fill('1:https://elsewhere.test/clicked'));
        }, { ...opener.env, ...c.env, QTWEBENGINE_CHROMIUM_FLAGS: throughProxy({ tls: true }) });
      } finally {
        opener.cleanup();
      }
    });
  }
});

describe('passkey window', () => {
  it('with its switch on, opens an in-app window without the bridge, and a second call replaces it', async () => {
    await withDesktop(async (app) => {
      assert.deepEqual(await app.evaluate('window.electron.openPasskeyWindow("http://id.example.test/p")'),
        { value: { ok: false, reason: 'invalid_url', message: 'Passkey window requires https.' } });
      assert.deepEqual(await app.evaluate('window.electron.openPasskeyWindow("https://id.example.test/first")'), { value: { ok: true } });
      assert.deepEqual(await app.evaluate('window.electron.openPasskeyWindow("https://id.example.test/second")'), { value: { ok: true } });
      const windows = await windowsOf(app);
      assert.deepEqual(Object.keys(windows).sort(), ['main', 'passkey']);
      assert.equal(windows.passkey.title, 'Wrenhold - Sign in');
      assert.deepEqual([windows.passkey.width, windows.passkey.height], [480, 640]);
      assert.equal(windows.passkey.url, 'https://id.example.test/second');
      const { result } = await app.control({ op: 'eval', label: 'passkey', js: '[typeof window.electron, typeof window.qt].join()' });
      assert.equal(result, 'undefined,undefined');
    }, { WRENHOLD_DESKTOP_PASSKEY_WEBVIEW: 'TRUE', QTWEBENGINE_CHROMIUM_FLAGS: throughProxy() });
  });
});

describe('frames', () => {
  // The page's content security policy admits frames of the embed players only, so
  // the outside frame is one of theirs (served here through the proxy).
  it('an outside frame in the main page reaches neither the bridge nor the channel beneath it', async () => {
    await withDesktop(async (app) => {
      await app.evaluate(`(() => {
        window.frameSaw = null;
        window.addEventListener('message', (e) => { window.frameSaw = e.data; });
        const frame = document.createElement('iframe');
        frame.src = 'https://www.youtube.com/embed/frame-probe';
        document.body.appendChild(frame);
        return true;
      })()`);
      const saw = await waitFor(async () => (await app.evaluate('window.frameSaw')).value, { what: 'the frame to report' });
      assert.deepEqual(saw, { transport: 'absent', electron: 'undefined', shell: 'undefined' });
    }, { QTWEBENGINE_CHROMIUM_FLAGS: throughProxy({ tls: true }) });
  });
});

describe('links', () => {
  it('a new-window link in the main page goes to the system\'s handler, not into a window', async () => {
    const opener = fakeLinkOpener();
    try {
      await withDesktop(async (app) => {
        await app.evaluate(`(() => {
          const a = document.createElement('a');
          a.href = 'https://example.test/news?id=1';
          a.target = '_blank';
          a.textContent = 'news';
          document.body.appendChild(a);
          a.click();
          const b = document.createElement('a');
          b.href = 'ftp://example.test/file';
          b.target = '_blank';
          document.body.appendChild(b);
          b.click();
          return true;
        })()`);
        await waitFor(() => opener.opened().length > 0, { what: 'the link opener' });
        assert.deepEqual(await app.evaluate('window.electron.openExternal("https://example.test/other")'), { value: { ok: true } });
        assert.deepEqual(await app.evaluate('window.electron.openExternal("--help")'), { value: { ok: false, reason: 'invalid_url' } });
        await new Promise((r) => setTimeout(r, 500));
        assert.deepEqual(opener.opened(), ['1:https://example.test/news?id=1', '1:https://example.test/other']);
        assert.deepEqual(Object.keys(await windowsOf(app)), ['main']);
        assert.match((await app.control({ op: 'window' })).url, /^wrenhold:\/\/app\//);
      }, opener.env);
    } finally {
      opener.cleanup();
    }
  });

  // Under openbox, a window manager xdg-open knows nothing of, the real xdg-open takes its
  // generic path and runs the browser in the foreground: it never returns while the browser runs.
  it('a link whose opener never returns leaves the window answering', async () => {
    const wm = spawn('openbox', ['--sm-disable'], { env: { ...process.env, DISPLAY: xvfb.display }, stdio: 'ignore' });
    const browser = fakeBrowser();
    try {
      await waitFor(() => {
        const check = spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], {
          env: { ...process.env, DISPLAY: xvfb.display }, encoding: 'utf8', timeout: 5000,
        });
        return /window id #/.test(check.stdout ?? '');
      }, { what: 'openbox to manage the display' });
      await withDesktop(async (app) => {
        assert.deepEqual(await app.evaluate('window.electron.openExternal("https://example.test/slow")'), { value: { ok: true } });
        await app.control({
          op: 'eval',
          js: `(() => {
            const a = document.createElement('a');
            a.href = 'https://example.test/clicked';
            a.target = '_blank';
            document.body.appendChild(a);
            a.click();
            return 0;
          })()`,
        });
        // Both reached the fake browser, so it is what xdg-open ran, and it still runs.
        await waitFor(() => browser.opened().length === 2, { what: 'both links at the fake browser' });
        assert.equal(browser.running().length, 2, 'both browsers still run');
        const { result } = await app.control({ op: 'eval', js: '1 + 1' }, { timeout: 1000 });
        assert.equal(result, 2);
        assert.deepEqual(browser.opened(), ['1:https://example.test/slow', '1:https://example.test/clicked']);
      }, browser.env);
    } finally {
      await stopChild(wm);
      browser.cleanup();
    }
  });
});

describe('bridge origin', () => {
  it('a bridge window sent to an outside page gets no answer to a command', async () => {
    const opener = fakeLinkOpener();
    try {
      await withDesktop(async (app) => {
        await app.control({ op: 'navigate', url: 'http://outside.test/page' });
        await waitFor(async () => {
          const { result } = await app.control({ op: 'eval', js: 'document.readyState === "complete" && location.host' });
          return result === 'outside.test';
        }, { what: 'the outside page in the main window' });
        await app.control({
          op: 'eval',
          js: `window.answered = 'nothing';
            window.__WRENHOLD_SHELL__.invoke('get_app_version', {}).then(
              (v) => { window.answered = v; }, (e) => { window.answered = 'error: ' + e; });
            window.electron.openExternal('https://elsewhere.test/from-outside').then(() => {}, () => {});
            0`,
        });
        await waitFor(() => /\[bridge\] refused get_app_version from a page of another origin: http:\/\/outside\.test\/page/.test(app.output()),
          { what: 'the refusal in the log' });
        await new Promise((r) => setTimeout(r, 1000));
        assert.equal((await app.control({ op: 'eval', js: 'JSON.stringify(window.answered)' })).result, '"nothing"');
        assert.deepEqual(opener.opened(), []);
      }, { ...opener.env, QTWEBENGINE_CHROMIUM_FLAGS: throughProxy() });
    } finally {
      opener.cleanup();
    }
  });
});

describe('closing and quitting', () => {
  it('closing asks the page first: a page that holds the close back keeps the window', async () => {
    await withDesktop(async (app) => {
      await app.evaluate('window.electron.setMinimizeToTray(false)');
      await app.evaluate(`(() => {
        window.closeAsked = 0;
        window.holdBack = (e) => { window.closeAsked += 1; e.preventDefault(); e.returnValue = ''; };
        window.addEventListener('beforeunload', window.holdBack);
        return true;
      })()`);
      // The engine honours a held-back close only on a page the user has used.
      await waitFor(async () => {
        await app.control({ op: 'click', x: 5, y: 5 });
        return (await app.evaluate('navigator.userActivation.hasBeenActive')).value;
      }, { what: 'the click to reach the page' });
      await app.control({ op: 'close' });
      await waitFor(async () => (await app.evaluate('window.closeAsked')).value === 1, { what: 'the page to be asked' });
      await new Promise((r) => setTimeout(r, 1000));
      assert.equal(app.child.exitCode, null);
      assert.equal((await app.control({ op: 'window' })).visible, true);

      await app.evaluate(`window.removeEventListener('beforeunload', window.holdBack), true`);
      assert.deepEqual(await app.controlUntilExit({ op: 'close' }), { code: 0, signal: null });
    });
  });

  for (const signal of ['SIGTERM', 'SIGHUP', 'SIGINT']) {
    it(`${signal} quits like the tray's "Quit", with status 0`, async () => {
      await withDesktop(async (app) => {
        app.child.kill(signal);
        assert.deepEqual(await app.exitedWithin(15000), { code: 0, signal: null });
      });
    });
  }
});

describe('relaunch', () => {
  it('brings up a new process, ends the old one, and leaves one instance', async () => {
    const home = freshHome();
    const app = await launchDesktop(xvfb.display, home);
    const socket = path.join(home.root, 'control.sock');
    let newPid;
    try {
      const oldPid = (await app.control({ op: 'pid' })).pid;
      assert.equal(oldPid, app.child.pid);
      assert.deepEqual(await app.controlUntilExit({ op: 'eval', js: 'window.electron.relaunchApp(); 0' }, { timeout: 20000 }),
        { code: 0, signal: null });

      // The new instance listens on the same control socket.
      newPid = await waitFor(async () => {
        try {
          const state = await control(socket, { op: 'eval', js: 'document.readyState === "complete" && !!window.electron' });
          if (state.result !== true) return null;
          return (await control(socket, { op: 'pid' })).pid;
        } catch {
          return null;
        }
      }, { timeout: 30000, what: 'the new instance' });
      assert.notEqual(newPid, oldPid);

      // A further launch hands over to the new instance and ends.
      const third = spawn(path.join(binDir, 'WrenholdDesktop'), [], { env: desktopEnv(xvfb.display, home), stdio: 'ignore' });
      assert.equal(await new Promise((resolve) => third.on('exit', (code) => resolve(code))), 0);
      await control(socket, { op: 'tray', item: 'quit' }).catch(() => {});
      await waitFor(() => {
        try {
          process.kill(newPid, 0);
          return false;
        } catch {
          return true;
        }
      }, { timeout: 15000, what: 'the new instance to quit' });
      newPid = undefined;
    } finally {
      if (newPid) {
        try { process.kill(newPid, 'SIGKILL'); } catch { /* already gone */ }
      }
      await app.stop();
      home.cleanup();
    }
  });
});
