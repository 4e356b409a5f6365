// The chat's message list in headless Chromium against the local server, with the built web client
// served as the end-to-end tests serve it. Seeds a channel of 10,000 messages and one of 50 (see
// chat-seed.mjs), signs in as the realm's admin and measures:
//   (a) switching to the 50-message channel: time from the click to the frame after its list shows
//       that channel's messages (median of 10, and the first visit);
//   (b) scrolling the 10,000-message channel's list from the bottom to its first message: the share
//       of frames (requestAnimationFrame deltas) over 16.7 ms and over 33.4 ms, and the page's
//       JavaScript heap (performance.memory.usedJSHeapSize) before and after.
// Needs devserver/dist and webclient/dist (./wrenhold bench builds both; WRENHOLD_WEBCLIENT_DIST
// names another build of the client). Usage:
//   node bench/chat-message-list.mjs [switches]
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { installProbes } from './chat-probes.mjs';
import { LONG_CHANNEL, messageText, seedChatChannels, SHORT_CHANNEL } from './chat-seed.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const webclient = join(root, 'webclient');
const load = (path) => import(pathToFileURL(join(webclient, path)).href);
const [{ chromium }, { CHROMIUM_PATH }, { startRealmServer }, { startStaticServer }] = await Promise.all([
  import(pathToFileURL(join(webclient, 'node_modules', 'playwright-core', 'index.mjs')).href),
  load('scripts/browser.mjs'),
  load('e2e/realmServer.mjs'),
  load('e2e/staticServer.mjs'),
]);

const SWITCHES = Number(process.argv[2] ?? 10);
const LONG_COUNT = 10_000;
const SHORT_COUNT = 50;
const STEP_TIMEOUT_MS = 30_000;
const SCROLL_TIMEOUT_MS = 240_000;
const SCROLL_STEP_PX = 600;
const FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-precise-memory-info', '--js-flags=--expose-gc',
];

class MissingList extends Error {}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const megabytes = (bytes) => `${(bytes / 1024 / 1024).toFixed(1)} MB`;

async function realmCall(realm, path, body) {
  const response = await fetch(realm.realmUrl + path, {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body), signal: AbortSignal.timeout(10_000),
  });
  if (!response.ok) throw new Error(`${path} failed: ${response.status} ${await response.text()}`);
  return response.json();
}

async function signIn(page, site, realm) {
  await page.goto(site.url('/'));
  await page.getByLabel('Realm server URL').fill(realm.realmUrl);
  await page.getByRole('button', { name: 'Connect' }).click();
  await page.getByLabel('Username').fill('admin');
  await page.getByLabel('Password', { exact: true }).fill(realm.adminPassword);
  await page.getByRole('button', { name: 'Log In' }).click();
  await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: SHORT_CHANNEL, exact: true }).waitFor();
}

/**
 * Opens the channel by a click on its button in the channel list, timed in the page; the time in ms
 * until its list shows `text`, or a clear failure naming what the page showed instead.
 */
async function switchTo(page, name, text) {
  const button = await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name, exact: true }).elementHandle();
  const result = await page.evaluate(([element, expected, timeout]) => window.__chatBench.switchTo(element, expected, timeout), [button, text, STEP_TIMEOUT_MS]);
  if (result.error === 'no-log') throw new MissingList(`no element with role "log" named "Messages" within ${STEP_TIMEOUT_MS / 1000} s of opening #${name}`);
  if (result.error) {
    throw new MissingList(`the "Messages" log of #${name} did not show "${text}" within ${STEP_TIMEOUT_MS / 1000} s; its last articles: ${JSON.stringify(result.shown)}`);
  }
  return result.ms;
}

// The list counts as drawn once it shows messages of the channel opened, wherever it stands.
const ofChannel = (name) => `${name} message `;

async function measureSwitches(page) {
  const cold = await switchTo(page, SHORT_CHANNEL, ofChannel(SHORT_CHANNEL));
  const times = [];
  for (let round = 0; round < SWITCHES; round++) {
    // Away to the long channel and back: the switch measured is always a real change of channel.
    await switchTo(page, LONG_CHANNEL, ofChannel(LONG_CHANNEL));
    times.push(await switchTo(page, SHORT_CHANNEL, ofChannel(SHORT_CHANNEL)));
  }
  return { cold, times };
}

async function measureScroll(page) {
  await switchTo(page, LONG_CHANNEL, ofChannel(LONG_CHANNEL));
  await page.evaluate(() => window.__chatBench.collect());
  const heapBefore = await page.evaluate(() => window.__chatBench.heap());
  const result = await page.evaluate(({ text, step, timeout }) => window.__chatBench.scrollToTop(text, step, timeout), { text: messageText(LONG_CHANNEL, 1), step: SCROLL_STEP_PX, timeout: SCROLL_TIMEOUT_MS });
  if (result.error === 'no-log' || result.error === 'no-scroller') throw new MissingList(`the "Messages" log of #${LONG_CHANNEL} ${result.error === 'no-log' ? 'is missing' : 'has no scrolling element'}`);
  const heapAtTop = await page.evaluate(() => window.__chatBench.heap());
  await page.evaluate(() => window.__chatBench.collect());
  const heapAfterCollect = await page.evaluate(() => window.__chatBench.heap());
  return { ...result, heapBefore, heapAtTop, heapAfterCollect };
}

function report({ cold, times }, scroll) {
  console.log(`switch to #${SHORT_CHANNEL} (${SHORT_COUNT} messages), click to list drawn: median ${median(times).toFixed(1)} ms over ${times.length} (min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}); first visit ${cold.toFixed(1)} ms`);
  const { deltas } = scroll;
  const over = (limit) => deltas.filter((delta) => delta > limit).length / Math.max(1, deltas.length);
  const state = scroll.error === 'timeout' ? `did NOT reach the first message within ${SCROLL_TIMEOUT_MS / 1000} s` : 'reached the first message';
  console.log(`scroll #${LONG_CHANNEL} (${LONG_COUNT} messages) bottom to top, ${SCROLL_STEP_PX} px a frame: ${state} in ${scroll.seconds.toFixed(1)} s, ${deltas.length} frames, median frame ${median(deltas).toFixed(1)} ms`);
  console.log(`  frames over 16.7 ms: ${(over(16.7) * 100).toFixed(1)} %; over 33.4 ms: ${(over(33.4) * 100).toFixed(1)} %; longest ${Math.max(...deltas).toFixed(1)} ms`);
  if (scroll.heapBefore === null) console.log('  JavaScript heap: performance.memory is not available in this browser');
  else console.log(`  JavaScript heap (usedJSHeapSize): ${megabytes(scroll.heapBefore)} at the bottom, ${megabytes(scroll.heapAtTop)} at the top, ${megabytes(scroll.heapAfterCollect)} after a collection`);
  return scroll.error === 'timeout' ? 1 : 0;
}

async function main() {
  const site = await startStaticServer(process.env.WRENHOLD_WEBCLIENT_DIST || join(webclient, 'dist'));
  // The media server is not measured here; a free port keeps it out of other servers' way.
  const env = { WRENHOLD_MEDIA_PORT: '0' };
  let realm = await startRealmServer({ allowedOrigins: [site.origin], env });
  let browser;
  try {
    const { centralPort, realmPort, dataDir, adminPassword } = realm;
    // Two authors taking turns, so the list has its groups and author lines to draw.
    const authorIds = [
      (await realmCall(realm, '/api/auth/login', { username: 'admin', password: adminPassword })).user.id,
      (await realmCall(realm, '/api/auth/register', { username: 'bench_writer', password: 'bench-pass' })).user.id,
    ];
    await realm.stop({ keepData: true });
    await seedChatChannels(dataDir, { long: LONG_COUNT, short: SHORT_COUNT, authorIds });
    realm = await startRealmServer({ allowedOrigins: [site.origin], dataDir, centralPort, realmPort, env });
    realm.adminPassword = adminPassword;

    browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: FLAGS });
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    context.setDefaultTimeout(STEP_TIMEOUT_MS);
    await context.addInitScript(() => sessionStorage.setItem('wrenhold.softReloadBypassSplash', '1'));
    await context.addInitScript(installProbes);
    const page = await context.newPage();
    await signIn(page, site, realm);
    const switches = await measureSwitches(page);
    const scroll = await measureScroll(page);
    return report(switches, scroll);
  } catch (error) {
    if (error instanceof MissingList) {
      console.error(`chat message list benchmark: ${error.message}; this build of the web client has no message list to measure`);
      return 2;
    }
    throw error;
  } finally {
    await browser?.close().catch(() => {});
    await realm.stop();
    await site.close();
  }
}

process.exitCode = await main();
