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
const [{ chromium }, { CHROMIUM_PATH }, { startStaticServer }, { answerFakeSite, FAKE_REALM }, { build }] = await Promise.all([
  import(pathToFileURL(join(webclient, 'node_modules', 'playwright-core', 'index.mjs')).href),
  load('scripts/browser.mjs'),
  load('e2e/staticServer.mjs'),
  load('e2e/markupSites.mjs'),
  import(pathToFileURL(join(webclient, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href),
]);

const ROUNDS = Number(process.argv[2] ?? 5);
const MESSAGES = 1_000;
const REALM = FAKE_REALM;
const STEP_TIMEOUT_MS = 120_000;
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

const CASES = [
  { name: 'empty list (floor)', query: 'empty=1', articles: 0 },
  { name: `${MESSAGES.toLocaleString('en')} mixed messages`, query: `messages=${MESSAGES}`, articles: MESSAGES },
  { name: 'hostile worst case (100 KB)', query: 'stress=1', articles: 1 },
];

/**
 * The markup test's made-up realm and sites, except that every link gets a preview card, so that the
 * mixed messages draw as many cards as they have links.
 */
function answer(url) {
  if (url.origin === REALM && url.pathname === '/api/embeds') {
    const body = { embed: { siteName: 'News Test', title: 'Lanterns light up the harbour', description: 'Lights on the water.', image: '/media/sunset.png' } };
    return { status: 200, headers: { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'application/json' }, body: JSON.stringify(body) };
  }
  return answerFakeSite(url);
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
