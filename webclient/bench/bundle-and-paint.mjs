// Benchmark (not a test): gzip size of each built script and stylesheet, and the time
// from navigation to the home screen's first contentful paint in headless Chromium.
// Usage: npm run build && npm run bench [-- --runs=5 --json=path]
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { startStaticServer } from '../e2e/staticServer.mjs';
import { launchBrowser } from '../scripts/browser.mjs';
import { distDir } from '../e2e/harness.mjs';

const MAIN_BUNDLE_BUDGET_KB = 250;
const option = (name, fallback) => process.argv.find((arg) => arg.startsWith(`--${name}=`))?.split('=')[1] ?? fallback;
const runs = Number(option('runs', '5'));
const jsonPath = option('json', null);

function bundleSizes() {
  const assets = join(distDir, 'assets');
  const html = readFileSync(join(distDir, 'index.html'), 'utf8');
  const entry = /<script type="module"[^>]*src="\.\/assets\/([^"]+)"/.exec(html)?.[1];
  return readdirSync(assets)
    .filter((name) => /\.(js|css)$/.test(name))
    .map((name) => {
      const bytes = readFileSync(join(assets, name));
      return { name, role: name === entry ? 'main' : name.replace(/-[\w-]{8}\.(js|css)$/, ''), rawKb: bytes.length / 1024, gzipKb: gzipSync(bytes, { level: 9 }).length / 1024 };
    })
    .sort((a, b) => b.gzipKb - a.gzipKb);
}

async function firstPaintTimes() {
  const server = await startStaticServer(distDir);
  const browser = await launchBrowser();
  const times = [];
  try {
    for (let i = 0; i < runs; i += 1) {
      const context = await browser.newContext();
      // The splash would cover the first paint of the home screen; skip it as a soft reload does.
      await context.addInitScript(() => sessionStorage.setItem('wrenhold.softReloadBypassSplash', '1'));
      const page = await context.newPage();
      await page.goto(server.url('/'));
      await page.getByRole('heading', { level: 1 }).waitFor();
      const paint = await page.evaluate(() => new Promise((resolve) => {
        const observer = new PerformanceObserver((list) => {
          const entry = list.getEntriesByName('first-contentful-paint')[0];
          if (entry) {
            observer.disconnect();
            resolve(entry.startTime);
          }
        });
        observer.observe({ type: 'paint', buffered: true });
        setTimeout(() => resolve(null), 3000);
      }));
      times.push(paint);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return times;
}

const sizes = bundleSizes();
const rawTimes = await firstPaintTimes();
const times = rawTimes.filter((value) => value != null).sort((a, b) => a - b);
if (times.length < rawTimes.length) console.warn(`${rawTimes.length - times.length} run(s) reported no first paint`);
const median = times.length ? times[Math.floor(times.length / 2)] : null;
const main = sizes.find((entry) => entry.role === 'main');

console.log('asset                                   raw KB   gzip KB');
for (const entry of sizes) console.log(`${entry.name.padEnd(40)}${entry.rawKb.toFixed(1).padStart(7)}${entry.gzipKb.toFixed(1).padStart(10)}`);
const eager = sizes.filter((entry) => ['main', 'vendor', 'app-shared', 'index'].includes(entry.role));
console.log(`\nmain bundle gzip: ${main?.gzipKb.toFixed(1)} KB (budget ${MAIN_BUNDLE_BUDGET_KB} KB)`);
console.log(`eager load gzip (entry + preloads + css): ${eager.reduce((sum, e) => sum + e.gzipKb, 0).toFixed(1)} KB`);
console.log(`first contentful paint of home: median ${median?.toFixed(0)} ms over ${times.length} runs [${times.map((t) => t.toFixed(0)).join(', ')}]`);
if (jsonPath) writeFileSync(jsonPath, JSON.stringify({ sizes, firstPaintMs: times, medianFirstPaintMs: median }, null, 2));
