// Starts the built local server (devserver/dist) as its own process for the end-to-end tests:
// free loopback ports unless given, a data folder of its own, and the test page's origin admitted.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const devserverMain = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'devserver', 'dist', 'src', 'main.js');
const START_DEADLINE_MS = 20_000;

/**
 * @param {{ allowedOrigins?: string[], dataDir?: string, centralPort?: number, realmPort?: number, mediaPort?: number, env?: Record<string,string> }} options
 */
export async function startRealmServer(options = {}) {
  if (!existsSync(devserverMain)) throw new Error(`${devserverMain} is missing: run "npm run build" in devserver/ first`);
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), 'wrenhold-e2e-realm-'));
  // The media part gets a free port too, so two local servers (or one left by a user) never collide.
  const args = [
    devserverMain,
    '--central-port', String(options.centralPort ?? 0),
    '--realm-port', String(options.realmPort ?? 0),
    '--media-port', String(options.mediaPort ?? 0),
    '--data-dir', dataDir,
    '--quiet',
  ];
  const env = { ...process.env, WRENHOLD_ALLOWED_ORIGINS: (options.allowedOrigins ?? []).join(','), ...(options.env ?? {}) };
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'pipe'], env });
  let output = '';
  let exited = false;
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  child.on('exit', () => (exited = true));

  const deadline = Date.now() + START_DEADLINE_MS;
  while (!output.includes('[devserver] ready')) {
    if (exited) throw new Error(`local server exited during start:\n${output}`);
    if (Date.now() > deadline) {
      child.kill('SIGKILL');
      throw new Error(`local server did not start within ${START_DEADLINE_MS} ms:\n${output}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const find = (pattern) => pattern.exec(output)?.[1] ?? null;
  const centralUrl = find(/central listening on (\S+)/);
  const realmUrl = find(/realm listening on (\S+)/);
  return {
    centralUrl,
    realmUrl,
    centralPort: Number(new URL(centralUrl).port),
    realmPort: Number(new URL(realmUrl).port),
    dataDir,
    adminPassword: find(/password "([^"]+)"/),
    output: () => output,
    /** Stops the process; the data folder goes too unless it is kept for a restart. */
    async stop({ keepData = false } = {}) {
      if (!exited) {
        const done = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await Promise.race([done, new Promise((resolve) => setTimeout(resolve, 5000))]);
        if (!exited) child.kill('SIGKILL');
      }
      if (!keepData) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** RFC 6238 one-time code (SHA-1, 6 digits, 30 s steps) for a base32 secret at `atMs`. */
export async function totpCode(secret, atMs = Date.now()) {
  const { createHmac } = await import('node:crypto');
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const char of secret.replace(/=+$/, '').toUpperCase()) bits += alphabet.indexOf(char).toString(2).padStart(5, '0');
  const key = Buffer.from(bits.match(/.{8}/g).map((byte) => parseInt(byte, 2)));
  const counter = Buffer.alloc(8);
  counter.writeBigUInt64BE(BigInt(Math.floor(atMs / 30_000)));
  const digest = createHmac('sha1', key).update(counter).digest();
  const offset = digest[digest.length - 1] & 0xf;
  const value = (digest.readUInt32BE(offset) & 0x7fffffff) % 1_000_000;
  return String(value).padStart(6, '0');
}

/** Waits until the current 30 s step has at least `marginMs` left, so codes computed now stay in their step. */
export async function awayFromStepEdge(marginMs = 3_000) {
  const left = 30_000 - (Date.now() % 30_000);
  if (left < marginMs) await new Promise((resolve) => setTimeout(resolve, left + 100));
}
