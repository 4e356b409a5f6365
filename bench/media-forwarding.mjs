// Starts the local server, joins two media clients in headless Chromium (each publishing a tone,
// one also its fake camera), and reports the server process's CPU time over the measured window
// together with the packets it forwarded. Usage: node bench/media-forwarding.mjs [seconds]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { openMediaBrowser } = await import(join(root, 'devserver/dist/test/media-browser.js'));
const { connectSocket, closeSockets } = await import(join(root, 'devserver/dist/test/harness.js'));
const seconds = Number(process.argv[2] ?? 60);
const TICKS_PER_SECOND = 100;

const dataDir = mkdtempSync(join(tmpdir(), 'wrenhold-media-bench-'));
const server = spawn(process.execPath, [join(root, 'devserver/dist/src/main.js'), '--central-port', '0', '--realm-port', '0', '--media-port', '0', '--data-dir', dataDir, '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
let output = '';
server.stdout.on('data', (chunk) => (output += chunk));
const deadline = Date.now() + 30_000;
while (!output.includes('[devserver] ready')) {
  if (Date.now() > deadline) throw new Error(`server did not start:\n${output}`);
  await new Promise((resolve) => setTimeout(resolve, 100));
}
const find = (pattern) => pattern.exec(output)[1];
const realm = find(/realm listening on (\S+)/);
const media = find(/media listening on (\S+)/);
const call = async (method, path, token, body) => {
  const response = await fetch(realm + path, { method, headers: { 'content-type': 'application/json', ...(token ? { authorization: `Bearer ${token}` } : {}) }, body: body ? JSON.stringify(body) : undefined });
  return response.json();
};
const cpuTicks = () => {
  const fields = readFileSync(`/proc/${server.pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
const forwarded = async () => {
  const rooms = (await (await fetch(`${media}/inspect`)).json()).rooms;
  let packets = 0;
  for (const room of rooms) for (const participant of room.participants) for (const track of participant.tracks) packets += track.counters.packetsOut;
  return packets;
};

const browser = await openMediaBrowser();
try {
  const admin = await call('POST', '/api/auth/login', null, { username: 'admin', password: find(/password "([^"]+)"/) });
  const other = await call('POST', '/api/auth/register', null, { username: 'benchuser', password: 'secret-pass' });
  const lounge = (await call('GET', '/api/channels', admin.token)).find((channel) => channel.name === 'Lounge');
  const pages = [];
  for (const [token, tone] of [[admin.token, 440], [other.token, 1000]]) {
    // Voice tokens are only for members in the channel's voice session; the socket keeps them there.
    const socket = await connectSocket(realm, token);
    await socket.timeout(5000).emitWithAck('voice:join', { channelId: lounge.id, muted: false, deafened: false });
    const grant = await call('POST', '/api/media/token', token, { context: 'voice', channelId: lounge.id });
    const page = await browser.newPage();
    await page.evaluate(({ url, token: mediaToken, hz }) => window.media.join(url, mediaToken, hz), { url: grant.url, token: grant.token, hz: tone });
    pages.push(page);
  }
  await pages[1].evaluate(() => window.media.camera(true));
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const startTicks = cpuTicks();
  const startPackets = await forwarded();
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = (Date.now() - started) / 1000;
  const cpuSeconds = (cpuTicks() - startTicks) / TICKS_PER_SECOND;
  const packets = (await forwarded()) - startPackets;
  console.log(`media forwarding, 2 participants (2 audio + 1 camera), ${elapsed.toFixed(1)} s`);
  console.log(`  server CPU: ${cpuSeconds.toFixed(2)} s = ${((cpuSeconds / elapsed) * 100).toFixed(1)} % of one core`);
  console.log(`  packets forwarded: ${packets} (${(packets / elapsed).toFixed(0)}/s), ${packets ? ((cpuSeconds * 1e6) / packets).toFixed(0) : '-'} µs CPU per packet`);
} finally {
  closeSockets();
  await browser.close();
  server.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
}
