// The real desktop program under Xvfb: its page, bridge, windows, tray and
// single-instance hand-over.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  artifactsDir, binDir, desktopEnv, runDesktop, startXvfb, waitFor,
} from '../support/desktop.mjs';

let xvfb;
before(async () => { xvfb = await startXvfb(); });
after(async () => { await xvfb?.stop(); });

// The web client pushes its own settings once it has mounted (its default
// closes the program), so a test that wants close-to-tray turns it on after that.
async function turnOnCloseToTray(app) {
  await waitFor(async () => (await app.evaluate('document.getElementById("root")?.childElementCount ?? 0')).value > 0,
    { what: 'the page to render' });
  await app.evaluate('new Promise((r) => setTimeout(r, 500))');
  await app.evaluate('window.electron.setMinimizeToTray(true)');
}

const withDesktop = (run, extraEnv) => runDesktop(xvfb.display, run, extraEnv);

describe('main window', () => {
  it('shows the embedded page titled "Wrenhold" at 1280 x 800 and keeps a screenshot', async () => {
    await withDesktop(async (app) => {
      const window = await app.control({ op: 'window' });
      assert.equal(window.title, 'Wrenhold');
      assert.equal(window.visible, true);
      assert.deepEqual([window.width, window.height], [1280, 800]);
      assert.match(window.url, /^wrenhold:\/\/app\/index\.html$/);
      assert.equal((await app.evaluate('document.getElementById("root") !== null')).value, true);

      mkdirSync(artifactsDir, { recursive: true });
      const shot = path.join(artifactsDir, 'desktop-main-window.png');
      assert.equal((await app.control({ op: 'screenshot', path: shot })).ok, true);
      assert.ok(readFileSync(shot).length > 1000);
    });
  });

  it('serves every route of the single-page client with the entry page', async () => {
    await withDesktop(async (app) => {
      const page = await app.evaluate(`fetch('wrenhold://app/invite/abc').then((r) => r.text())`);
      const entry = await app.evaluate(`fetch('wrenhold://app/index.html').then((r) => r.text())`);
      assert.equal(page.value, entry.value);
    });
  });
});

describe('bridge in the desktop page', () => {
  it('answers commands and rejects bad calls with texts naming the command and argument', async () => {
    await withDesktop(async (app) => {
      assert.deepEqual((await app.evaluate('window.electron.getAppVersion()')).value, { version: '1.8.1' });
      assert.deepEqual((await app.evaluate('window.electron.setUpdateChannel("beta")')).value, { ok: true, channel: 'beta' });
      assert.deepEqual((await app.evaluate('window.electron.getUpdateChannel()')).value, { channel: 'beta' });

      const missing = await app.evaluate('window.electron.setUpdateChannel()');
      assert.match(missing.error, /channel/);
      assert.match(missing.error, /set_update_channel/);

      const unknown = await app.evaluate('window.__WRENHOLD_SHELL__.invoke("no_such_command", {})');
      assert.match(unknown.error, /no_such_command/);
      assert.equal((await app.evaluate('window.electron.captureTestDebugEnabled()')).value, true);
    });
  });

  it('delivers an event to a subscribed page, and no more after unsubscribing', async () => {
    await withDesktop(async (app) => {
      await app.evaluate(`(() => {
        window.firewallEvents = [];
        window.stopFirewallEvents = window.electron.onScreenshareFirewallRuleStatus((p) => window.firewallEvents.push(p));
        return true;
      })()`);
      const result = (await app.evaluate('window.electron.fixScreenshareFirewallRule()')).value;
      assert.equal(result.ok, false);
      const events = await waitFor(async () => {
        const { value } = await app.evaluate('window.firewallEvents');
        return value.length > 0 && value;
      }, { what: 'the firewall status event' });
      assert.equal(events.length, 1);
      assert.equal(events[0].level, 'error');
      assert.equal(events[0].message, result.message);
      assert.ok(Math.abs(events[0].at - Date.now()) < 60000);

      await app.evaluate('window.stopFirewallEvents()');
      await app.evaluate('window.electron.fixScreenshareFirewallRule()');
      await app.evaluate('new Promise((r) => setTimeout(r, 300))');
      assert.equal((await app.evaluate('window.firewallEvents.length')).value, 1);
    });
  });
});

describe('closing, tray and quitting', () => {
  it('hides to the tray on close when minimize-to-tray is on, and "Open Wrenhold" brings the same page back', async () => {
    await withDesktop(async (app) => {
      await turnOnCloseToTray(app);
      await app.evaluate('(window.pageMarker = "still here")');
      await app.control({ op: 'close' });
      await waitFor(async () => (await app.control({ op: 'window' })).visible === false, { what: 'the window to hide' });
      assert.equal(app.child.exitCode, null);

      assert.equal((await app.control({ op: 'tray', item: 'open' })).ok, true);
      const window = await app.control({ op: 'window' });
      assert.equal(window.visible, true);
      assert.equal((await app.evaluate('window.pageMarker')).value, 'still here');
    });
  });

  it('ends the process on close once minimize-to-tray is off', async () => {
    await withDesktop(async (app, home) => {
      await app.evaluate('window.electron.setMinimizeToTray(false)');
      const { code } = await app.controlUntilExit({ op: 'close' });
      assert.equal(code, 0);
      const settings = JSON.parse(readFileSync(path.join(home.config, 'app.wrenhold.desktop/desktop-settings.json'), 'utf8'));
      assert.equal(settings.minimizeToTray, false);
    });
  });

  it('"Quit" in the tray exits with status 0', async () => {
    await withDesktop(async (app) => {
      assert.deepEqual(await app.controlUntilExit({ op: 'tray', item: 'quit' }), { code: 0, signal: null });
    });
  });

  it('quitApp() from the page exits with status 0', async () => {
    await withDesktop(async (app) => {
      assert.deepEqual(await app.controlUntilExit({ op: 'eval', js: 'window.electron.quitApp(); 0' }), { code: 0, signal: null });
    });
  });
});

describe('single instance', () => {
  it('a second launch hands over: the hidden first window comes back and the second process ends', async () => {
    await withDesktop(async (app, home) => {
      await turnOnCloseToTray(app);
      await app.control({ op: 'close' });
      await waitFor(async () => (await app.control({ op: 'window' })).visible === false, { what: 'the window to hide' });

      const second = spawn(path.join(binDir, 'WrenholdDesktop'), [], { env: desktopEnv(xvfb.display, home), stdio: 'ignore' });
      const status = await new Promise((resolve) => second.on('exit', (code) => resolve(code)));
      assert.equal(status, 0);

      await waitFor(async () => (await app.control({ op: 'window' })).visible === true, { what: 'the window to come back' });
      assert.equal(app.child.exitCode, null);
    });
  });
});
