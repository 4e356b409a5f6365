// The message renderer in headless Chromium: the markup gallery page (src/ui/gallery, built with
// the web client's own build settings and served under its content security policy) drawing
//   (a) an empty list: the floor (page load, scripts, first frame) the other two are read against;
//   (b) 1,000 mixed messages cycling through every construct: markup, headings, quotes, code
//       blocks, spoilers, realm emotes and stickers, emoji, links, invites, previews, a player
//       frame, voice players, forwarded media, covered and uncovered attachments, hostile text;
//   (c) the worst case of the hostile set: 100 KB of unmatched delimiters, code starts and
//       emote openings followed by a 20,000-character word.
// Each is timed from the start of navigation to the first frame after every message is in the
// page, on a fresh page each round; the median of the rounds is reported. The realm and the
// outside sites are answered inside the page's network layer: nothing leaves the machine.
// Usage: node bench/markup-render.mjs [rounds]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const webclient = join(root, 'webclient');
const load = (path) => import(pathToFileURL(join(webclient, path)).href);
const [{ chromium }, { CHROMIUM_PATH }, { startStaticServer }, { build }] = await Promise.all([
  import(pathToFileURL(join(webclient, 'node_modules', 'playwright-core', 'index.mjs')).href),
  load('scripts/browser.mjs'),
  load('e2e/staticServer.mjs'),
  import(pathToFileURL(join(webclient, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href),
]);

const ROUNDS = Number(process.argv[2] ?? 5);
const MESSAGES = 1_000;
const REALM = 'http://realm.test';
const STEP_TIMEOUT_MS = 120_000;
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

const CASES = [
  { name: 'empty list (floor)', query: 'empty=1', articles: 0 },
  { name: `${MESSAGES.toLocaleString('en')} mixed messages`, query: `messages=${MESSAGES}`, articles: MESSAGES },
  { name: 'hostile worst case (100 KB)', query: 'stress=1', articles: 1 },
];

const SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180"><rect width="320" height="180" fill="#7c3aed"/></svg>';
const EMOTE = '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" rx="14" fill="#2563eb"/></svg>';
const CORS = { 'Access-Control-Allow-Origin': '*' };

function voiceWav() {
  const rate = 8_000;
  const samples = new Int16Array(rate);
  for (let at = 0; at < samples.length; at += 1) samples[at] = Math.round(Math.sin(at / 3) * 12_000);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + samples.byteLength, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(samples.byteLength, 40);
  return Buffer.concat([header, Buffer.from(samples.buffer)]);
}
const VOICE = voiceWav();

/** The realm's answers and the outside sites', as the markup browser test gives them. */
function answer(url) {
  const json = (body) => ({ status: 200, headers: { ...CORS, 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  if (url.origin === REALM) {
    if (url.pathname === '/api/expressions/manifest') {
      return json({ emotes: [{ name: 'wave', file_url: '/ugc/expressions/wave.svg' }, { name: 'pog', file_url: '/ugc/expressions/pog.svg' }], stickers: [{ name: 'party', file_url: '/ugc/expressions/party.svg' }] });
    }
    if (url.pathname === '/api/embeds') return json({ embed: { siteName: 'News Test', title: 'Lanterns light up the harbour', description: 'Lights on the water.', image: '/media/sunset.png' } });
    if (url.pathname === '/api/profile/content-social-preferences') return json({ allowNsfw: true, nsfwLewds: false, nsfwBlood: false, nsfwGore: false });
    if (url.pathname.startsWith('/ugc/expressions/')) return { status: 200, headers: { ...CORS, 'Content-Type': 'image/svg+xml' }, body: EMOTE };
    if (url.pathname === '/media/sunset.png') return { status: 200, headers: { ...CORS, 'Content-Type': 'image/svg+xml' }, body: SVG };
    if (url.pathname === '/media/voice.wav') return { status: 200, headers: { ...CORS, 'Content-Type': 'audio/wav' }, body: VOICE };
    return { status: 404, headers: CORS, body: '' };
  }
  if (url.hostname === 'www.youtube.com') return { status: 200, headers: { 'Content-Type': 'text/html' }, body: '<!doctype html><body>player</body>' };
  return null;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

/** Navigation start to the first frame after `articles` messages are in the page, in ms. */
async function drawOnce(context, site, { query, articles }) {
  const page = await context.newPage();
  try {
    await page.route('**/*', (route) => {
      const url = new URL(route.request().url());
      if (url.origin === site.origin) return route.continue();
      const reply = answer(url);
      return reply ? route.fulfill(reply) : route.abort();
    });
    await page.goto(site.url(`/?view=markup&${query}`), { waitUntil: 'commit', timeout: STEP_TIMEOUT_MS });
    await page.waitForFunction(
      (count) => document.querySelector('main[aria-label="Markup"]') !== null && document.querySelectorAll('main article').length === count,
      articles,
      { timeout: STEP_TIMEOUT_MS, polling: 'raf' },
    );
    return await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now()))));
  } finally {
    await page.close();
  }
}

async function main() {
  const dir = mkdtempSync(join(tmpdir(), 'wrenhold-markup-bench-'));
  let site;
  let browser;
  try {
    await build({ root: join(webclient, 'src/ui/gallery'), configFile: join(webclient, 'vite.config.ts'), base: './', logLevel: 'warn', build: { outDir: dir, emptyOutDir: true } });
    site = await startStaticServer(dir);
    browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: FLAGS });
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    // One unmeasured page warms the browser's caches for every case alike.
    await drawOnce(context, site, CASES[0]);
    const times = new Map(CASES.map((entry) => [entry.name, []]));
    // Rounds interleave the cases, so a slow moment of the machine does not fall on one case alone.
    for (let round = 0; round < ROUNDS; round += 1) {
      for (const entry of CASES) times.get(entry.name).push(await drawOnce(context, site, entry));
    }
    const floor = median(times.get(CASES[0].name));
    console.log(`markup renderer, navigation start to first frame with every message drawn, median of ${ROUNDS} rounds (headless Chromium, 1280x800):`);
    for (const entry of CASES) {
      const values = times.get(entry.name);
      const middle = median(values);
      const above = entry === CASES[0] ? '' : `; ${(middle - floor).toFixed(0)} ms above the floor`;
      console.log(`  ${entry.name}: ${middle.toFixed(0)} ms (min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)})${above}`);
    }
    return 0;
  } finally {
    await browser?.close().catch(() => {});
    await site?.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

process.exitCode = await main();
