// Runs the real desktop program on a private X display and drives it through
// its test-control socket.
import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { control, ControlError } from './control-client.mjs';

export { control, ControlError } from './control-client.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectRoot = path.resolve(here, '../../..');
export const binDir = process.env.WRENHOLD_BIN ?? path.join(projectRoot, 'build/bin');
export const artifactsDir = path.join(projectRoot, 'test-artifacts');

export async function waitFor(check, { timeout = 15000, interval = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

// An Xvfb server on a free display number.
export async function startXvfb() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-xvfb-'));
  const numberFile = path.join(dir, 'display');
  const xvfb = spawn('sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"${numberFile}"`], {
    stdio: 'ignore',
  });
  const display = await waitFor(() => {
    try {
      const text = readFileSync(numberFile, 'utf8').trim();
      return text ? `:${text}` : null;
    } catch {
      return null;
    }
  }, { what: 'Xvfb' });
  return {
    display,
    async stop() {
      await stopChild(xvfb);
      rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

// A fresh user: its own config, state and runtime folders.
export function freshHome() {
  const root = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-home-'));
  const dirs = {
    root,
    config: path.join(root, 'config'),
    state: path.join(root, 'state'),
    runtime: path.join(root, 'run'),
  };
  for (const dir of [dirs.config, dirs.state, dirs.runtime]) mkdirSync(dir, { recursive: true });
  chmodSync(dirs.runtime, 0o700);
  // Stop every process that writes there first (stopChild, app.stop); the retries only cover a
  // file system that is slow to let go of the last entries.
  dirs.cleanup = () => rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  return dirs;
}

/** Ends a child process and waits for it: SIGTERM, then SIGKILL if it is still there after `grace` ms. */
export async function stopChild(child, { grace = 3000 } = {}) {
  // Never started (no pid), or already ended: nothing to wait for.
  if (child.pid === undefined || child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve('late'), grace); });
  const outcome = await Promise.race([gone, late]);
  clearTimeout(timer);
  if (outcome === 'late') {
    child.kill('SIGKILL');
    await gone;
  }
}

export function desktopEnv(display, home, extra = {}) {
  return {
    ...process.env,
    DISPLAY: display,
    XDG_CONFIG_HOME: home.config,
    XDG_STATE_HOME: home.state,
    XDG_RUNTIME_DIR: home.runtime,
    ...extra,
  };
}

export async function launchDesktop(display, home, extraEnv = {}) {
  const controlSocket = path.join(home.root, 'control.sock');
  // A process group of its own, so that stopping it also ends the web engine's processes and the
  // helpers it started, which would otherwise outlive it and keep writing into the test's home.
  const child = spawn(path.join(binDir, 'WrenholdDesktop'), [], {
    env: desktopEnv(display, home, { WRENHOLD_TEST_CONTROL: controlSocket, ...extraEnv }),
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let output = '';
  child.stdout.on('data', (d) => { output += d; });
  child.stderr.on('data', (d) => { output += d; });
  // Once the program is gone no answer can come: requests still waiting fail at once.
  const programGone = new AbortController();
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => {
    programGone.abort(`the desktop program exited (code ${code}, signal ${signal}) before answering`);
    resolve({ code, signal });
  }));

  const app = {
    child,
    exited,
    output: () => output,
    control: (request, options = {}) => control(controlSocket, request, { signal: programGone.signal, ...options }),
    // Evaluates an expression in the main page and settles its promise there:
    // { value } or { error: text }.
    async evaluate(expression) {
      const slot = `__wrenholdTest${Math.random().toString(36).slice(2)}`;
      await app.control({
        op: 'eval',
        js: `Promise.resolve().then(() => (${expression})).then(
               (value) => { window.${slot} = { value: value === undefined ? null : value }; },
               (error) => { window.${slot} = { error: String(error) }; }); 0`,
      });
      return waitFor(async () => {
        const { result } = await app.control({ op: 'eval', js: `JSON.stringify(window.${slot} ?? null)` });
        return JSON.parse(result);
      }, { what: expression });
    },
    // Sends a request that ends the program, which may answer first or go
    // before it can; either way the exit must follow within the time given.
    async controlUntilExit(request, { timeout = 15000 } = {}) {
      try {
        await app.control(request);
      } catch (error) {
        const programWentAway = error instanceof ControlError && ['closed', 'failed', 'aborted'].includes(error.reason);
        if (!programWentAway) throw error;
      }
      return app.exitedWithin(timeout);
    },
    async exitedWithin(timeout) {
      let timer;
      const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`the desktop program did not exit within ${timeout} ms`)), timeout);
      });
      try {
        return await Promise.race([exited, late]);
      } finally {
        clearTimeout(timer);
      }
    },
    async stop() {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        // The whole group has gone already.
      }
      await exited;
    },
  };

  await waitFor(async () => {
    if (child.exitCode !== null) throw new Error(`desktop program ended early:\n${output}`);
    try {
      const state = await app.control({ op: 'eval', js: 'document.readyState === "complete" && !!window.electron' });
      return state.result === true;
    } catch {
      return false;
    }
  }, { timeout: 30000, what: 'the main page to load' });
  return app;
}

/** Runs `run(app, home)` with a desktop program in a fresh home, then stops it and removes the home. */
export async function runDesktop(display, run, extraEnv = {}) {
  const home = freshHome();
  const app = await launchDesktop(display, home, extraEnv);
  try {
    await run(app, home);
  } finally {
    await app.stop();
    home.cleanup();
  }
}
