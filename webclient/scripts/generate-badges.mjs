// Renders the profile badge images (and their background variants) into public/badges/.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowserContext } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const outDir = join(root, 'public/badges');

const BADGES = [
  { name: 'WrenholdBeta', glyph: 'β', from: '#3fb6ff', to: '#2563eb' },
  { name: 'WrenholdStaff', glyph: '★', from: '#ff8a5b', to: '#d9480f' },
  { name: 'WrenholdSupporter', glyph: '♥', from: '#ff6fa8', to: '#c2255c' },
  ...[1, 2, 3, 4, 5, 6].map((year) => ({
    name: `WrenholdYear${year}`, glyph: String(year), from: '#b197fc', to: '#6741d9',
  })),
];

const badgeSvg = ({ glyph, from, to }, size) => `
<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 64 64">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="${from}"/><stop offset="1" stop-color="${to}"/></linearGradient></defs>
  <path d="M32 3 L56 14 V34 C56 47 45 57 32 61 C19 57 8 47 8 34 V14 Z" fill="url(#g)" stroke="#ffffff" stroke-opacity="0.8" stroke-width="2.5"/>
  <text x="32" y="41" text-anchor="middle" font-family="DejaVu Sans, sans-serif" font-weight="700"
    font-size="24" fill="#ffffff">${glyph}</text>
</svg>`;

const backgroundSvg = ({ from, to }, width, height) => `
<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="${from}" stop-opacity="0.9"/><stop offset="1" stop-color="${to}" stop-opacity="0.9"/></linearGradient></defs>
  <rect width="${width}" height="${height}" rx="18" fill="url(#g)"/>
  <g fill="#ffffff" fill-opacity="0.12">
    <circle cx="${width * 0.85}" cy="${height * 0.2}" r="${height * 0.45}"/>
    <circle cx="${width * 0.1}" cy="${height * 0.95}" r="${height * 0.35}"/>
  </g>
</svg>`;

async function shoot(page, svg, width, height) {
  await page.setViewportSize({ width, height });
  await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
  return page.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width, height } });
}

const browser = await launchBrowserContext();
try {
  const page = await browser.context.newPage();
  mkdirSync(outDir, { recursive: true });
  for (const badge of BADGES) {
    writeFileSync(join(outDir, `${badge.name}.png`), await shoot(page, badgeSvg(badge, 64), 64, 64));
    writeFileSync(join(outDir, `${badge.name}BG.png`), await shoot(page, backgroundSvg(badge, 320, 120), 320, 120));
  }
} finally {
  await browser.close();
}
console.log('badges written to public/badges/');
