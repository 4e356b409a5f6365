// Diagnostics in the real desktop program under Xvfb: the memory snapshot of
// its own process tree (the web engine's helpers included), the voice debug
// console window, and log lines written from the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { runDesktop, startXvfb, waitFor } from '../support/desktop.mjs';

let xvfb;
before(async () => { xvfb = await startXvfb(); });
after(async () => { await xvfb?.stop(); });

const withDesktop = (run, extraEnv) => runDesktop(xvfb.display, run, extraEnv);

// The parent of a process, from the fields after its name in /proc/<pid>/stat.
function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return null;
  }
}

function descendsFrom(pid, root) {
  for (let at = pid; at && at > 1; at = parentOf(at)) {
    if (at === root) return true;
  }
  return false;
}

describe('diagnostics in the desktop program', () => {
  it('sums the memory of the program and its web engine helpers', async () => {
    await withDesktop(async (app) => {
      await waitFor(async () => (await app.evaluate('document.readyState')).value === 'complete',
        { what: 'the page to load' });
      const { value: metrics } = await app.evaluate('window.electron.getAppMetrics()');
      const root = app.child.pid;
      const pids = metrics.rows.map((row) => row.pid);
      assert.ok(pids.includes(root), `the program itself is a row: ${JSON.stringify(metrics)}`);
      assert.ok(metrics.rows.some((row) => row.name === 'QtWebEngineProcess' && row.pid !== root),
        `a web engine helper is a row: ${JSON.stringify(metrics.rows.map((r) => r.name))}`);
      for (const pid of pids) assert.ok(descendsFrom(pid, root), `${pid} belongs to the program's tree`);
      for (const row of metrics.rows) {
        assert.equal(row.type, row.name);
        assert.equal(row.cpu, 0);
        assert.equal(Math.round(row.memMB * 10) / 10, row.memMB);
      }
      const memory = metrics.rows.map((row) => row.memMB);
      assert.deepEqual(memory, [...memory].sort((a, b) => b - a), 'largest first');
      assert.equal(metrics.count, metrics.rows.length);
      const sum = memory.reduce((a, b) => a + b, 0);
      assert.ok(Math.abs(metrics.totalMB - sum) < 0.051, `total ${metrics.totalMB} is the rows' sum ${sum}`);
      assert.ok(metrics.totalMB > 20, 'a browser engine takes more than 20 MiB');
      assert.ok(Math.abs(metrics.at - Date.now()) < 60000);
    });
  });

  it('opens one console window, keeps voice entries out of the main page and logs them', async () => {
    await withDesktop(async (app, home) => {
      await waitFor(async () => (await app.evaluate('document.readyState')).value === 'complete',
        { what: 'the page to load' });
      await app.evaluate(`window.__WRENHOLD_SHELL__.listen('voice-debug-entry',
        (e) => { (window.__voiceEntries ??= []).push(e.payload); })`);

      const on = { ok: true, enabled: true };
      assert.deepEqual((await app.evaluate('window.electron.setVoiceDebugConsoleEnabled(true)')).value, on);
      assert.deepEqual((await app.evaluate('window.electron.setVoiceDebugConsoleEnabled(true)')).value, on);

      const inConsole = async (js) => (await app.control({ op: 'eval', label: 'voice-debug', js })).result;
      const consoleShows = (text) => inConsole(`!!document.body && document.body.innerText.includes(${JSON.stringify(text)})`);
      await waitFor(() => consoleShows('Voice debug console ready'), { what: 'the console to listen' });
      assert.equal(await inConsole('typeof window.electron'), 'undefined', 'the console page has no bridge');

      const entry = { at: 1767366245000, level: 'info', scope: 'livekit', message: 'joined\nroom' };
      assert.equal((await app.evaluate(`window.electron.voiceDebugLog(${JSON.stringify(entry)})`)).value, null);
      await waitFor(() => consoleShows('livekit'), { what: 'the entry in the console window' });
      assert.equal((await app.evaluate('window.electron.clientDebugLog("client side")')).value, null);
      await app.evaluate('new Promise((r) => setTimeout(r, 500))');
      assert.equal((await app.evaluate('window.__voiceEntries ?? null')).value, null,
        'the main page gets no voice entry');

      const off = { ok: true, enabled: false };
      assert.deepEqual((await app.evaluate('window.electron.setVoiceDebugConsoleEnabled(false)')).value, off);
      assert.deepEqual((await app.evaluate('window.electron.setVoiceDebugConsoleEnabled(false)')).value, off);

      const { value: paths } = await app.evaluate('window.electron.getDebugLogPaths()');
      const logs = path.join(home.state, 'app.wrenhold.desktop', 'logs');
      assert.deepEqual(paths, {
        voiceDebug: path.join(logs, 'voice-debug.log'),
        clientDebug: path.join(logs, 'client-debug.log'),
        logsDir: logs,
        crashDumps: null,
      });
      // The web client may log entries of its own; ours are whole lines among them.
      const lines = (file) => readFileSync(file, 'utf8').split('\n');
      assert.ok(lines(paths.voiceDebug).includes(JSON.stringify(entry)), 'the voice entry is one line');
      assert.ok(lines(paths.clientDebug).includes('"client side"'), 'the client entry is one line');
    });
  });
});
