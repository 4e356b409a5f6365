// Renders the icon set in public/ from assets-src/wrenhold-icon.svg with headless Chromium.
// Run by `npm run assets`; the outputs are committed so a build needs no browser.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowserContext } from './browser.mjs';
import { encodeIco } from './ico.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const publicDir = join(root, 'public');
const iconSvg = readFileSync(join(root, 'assets-src/wrenhold-icon.svg'), 'utf8');
// The splash sits on the brand purple already, so its image is the bird without the plate.
const markSvg = iconSvg.replace(/<rect width="64" height="64"[^>]*\/>\n/, '');

const PNG_OUTPUTS = [
  { file: 'favicon-96x96.png', size: 96, svg: iconSvg },
  { file: 'apple-touch-icon.png', size: 180, svg: iconSvg },
  { file: 'web-app-manifest-192x192.png', size: 192, svg: iconSvg },
  { file: 'web-app-manifest-512x512.png', size: 512, svg: iconSvg },
  { file: 'Wrenhold-512.png', size: 512, svg: iconSvg },
  { file: 'Wrenhold.png', size: 320, svg: markSvg },
];
const ICO_SIZES = [16, 32, 48];

async function renderPng(page, svg, size) {
  const sized = svg.replace('width="64" height="64"', `width="${size}" height="${size}"`);
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(`<html><body style="margin:0;background:transparent">${sized}</body></html>`);
  return page.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width: size, height: size } });
}

const browser = await launchBrowserContext();
try {
  const page = await browser.context.newPage();
  mkdirSync(publicDir, { recursive: true });
  writeFileSync(join(publicDir, 'favicon.svg'), iconSvg);
  for (const output of PNG_OUTPUTS) {
    writeFileSync(join(publicDir, output.file), await renderPng(page, output.svg, output.size));
  }
  const icoImages = [];
  for (const size of ICO_SIZES) icoImages.push({ size, png: await renderPng(page, iconSvg, size) });
  writeFileSync(join(publicDir, 'favicon.ico'), encodeIco(icoImages));
} finally {
  await browser.close();
}
console.log('icons written to public/');
