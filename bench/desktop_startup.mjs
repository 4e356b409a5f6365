// Start-up time and memory of the desktop program against a bare Qt WebEngine
// program that shows the same embedded page (the floor), measured in the same
// run on the same virtual display.
//   node bench/desktop_startup.mjs [rounds]
// Time: from spawning the process to the main page's load event.
// Memory: summed proportional set size (PSS) of the process and all its
// descendants, 3 s after the load with the page idle.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, mkdirSync, chmodSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const bin = process.env.WRENHOLD_BIN ?? path.join(root, 'build/bin');
const rounds = Number(process.argv[2] ?? 5);

function startXvfb() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-bench-x-'));
  const file = path.join(dir, 'display');
  const xvfb = spawn('sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"${file}"`], { stdio: 'ignore' });
  return (async () => {
    for (let i = 0; i < 100; i += 1) {
      try {
        const n = readFileSync(file, 'utf8').trim();
        if (n) return { display: `:${n}`, stop: () => { xvfb.kill(); rmSync(dir, { recursive: true, force: true }); } };
      } catch { /* not yet */ }
      await sleep(100);
    }
    throw new Error('Xvfb did not start');
  })();
}

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch { /* gone */ }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i += 1) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      if (match) total += Number(match[1]);
    } catch { /* gone */ }
  }
  return total;
}

async function measure(program, display) {
  const home = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-bench-home-'));
  const runtime = path.join(home, 'run');
  mkdirSync(runtime);
  chmodSync(runtime, 0o700);
  const env = { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: path.join(home, 'c'), XDG_STATE_HOME: path.join(home, 's'), XDG_RUNTIME_DIR: runtime };
  const started = process.hrtime.bigint();
  const child = spawn(program, [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const loadedMs = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('[startup] main page loaded')) resolve(Number(process.hrtime.bigint() - started) / 1e6);
    });
    child.on('exit', () => reject(new Error(`${program} ended before its page loaded`)));
  });
  await sleep(3000);
  const pss = pssKiB(descendants(child.pid));
  child.kill('SIGKILL');
  await new Promise((r) => child.on('exit', r));
  rmSync(home, { recursive: true, force: true });
  return { loadedMs, pssMiB: pss / 1024 };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const x = await startXvfb();
const results = { floor: [], shell: [] };
try {
  for (let i = 0; i < rounds; i += 1) {
    // Alternate so that a busy moment of the machine hits both alike.
    results.floor.push(await measure(path.join(bin, 'bench-bare-webengine'), x.display));
    results.shell.push(await measure(path.join(bin, 'WrenholdDesktop'), x.display));
  }
} finally {
  x.stop();
}
const summary = {};
for (const [name, runs] of Object.entries(results)) {
  summary[name] = { loadMs: median(runs.map((r) => r.loadedMs)), pssMiB: median(runs.map((r) => r.pssMiB)) };
}
console.log(`rounds: ${rounds}`);
console.log(`floor (bare Qt WebEngine): load ${summary.floor.loadMs.toFixed(0)} ms, PSS ${summary.floor.pssMiB.toFixed(1)} MiB`);
console.log(`WrenholdDesktop:           load ${summary.shell.loadMs.toFixed(0)} ms, PSS ${summary.shell.pssMiB.toFixed(1)} MiB`);
console.log(`ratio shell/floor: start-up ${(summary.shell.loadMs / summary.floor.loadMs).toFixed(2)}, memory ${(summary.shell.pssMiB / summary.floor.pssMiB).toFixed(2)}`);
