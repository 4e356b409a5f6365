// `node scripts/screenshots.mjs`: design review screenshots of the built client (run
// `npm run build` first) and of the component gallery (src/ui/gallery, built here into a
// temporary folder): the home screen and a dialog at 1280x800, 800x600 and 320 px wide,
// dark and light, English and Spanish, and with keyboard focus. They land in
// test-artifacts/design/; the script also reports horizontal overflow and whether the
// interface font loaded, and exits non-zero when either check fails.
import react from '@vitejs/plugin-react';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { startStaticServer } from '../e2e/staticServer.mjs';
import { launchBrowser } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const outDir = join(root, 'test-artifacts', 'design');
const DEADLINE_MS = 5 * 60_000;
const STEP_TIMEOUT_MS = 15_000;

const SIZES = { wide: { width: 1280, height: 800 }, small: { width: 800, height: 600 }, narrow: { width: 320, height: 640 } };
const THEMES = { dark: 'dark-wren', light: 'angel-wren', retro: 'retro-discord', midnight: 'midnight-wren' };

async function buildGallery() {
  const galleryOut = mkdtempSync(join(tmpdir(), 'wrenhold-gallery-'));
  await build({
    root: join(root, 'src/ui/gallery'),
    base: './',
    configFile: false,
    logLevel: 'warn',
    plugins: [react()],
    build: { outDir: galleryOut, emptyOutDir: true, target: 'chrome102' },
  });
  return galleryOut;
}

const problems = [];

async function checkPage(page, name) {
  // Anything visible that sticks out sideways is cut off (the home screen clips its overflow).
  const outside = await page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const found = [];
    for (const element of document.querySelectorAll('body *')) {
      if (element.closest('[aria-hidden="true"]')) continue;
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      if (box.right > width + 1 || box.left < -1) found.push(`<${element.tagName.toLowerCase()} class="${element.className}">`);
    }
    return found.slice(0, 5);
  });
  if (outside.length > 0) problems.push(`${name}: outside the window: ${outside.join(' ')}`);
  const font = await page.evaluate(async () => {
    await document.fonts.ready;
    return document.fonts.check('16px "Inter Variable"');
  });
  if (!font) problems.push(`${name}: the Inter font did not load`);
}

async function shoot(browser, server, { name, path, size, theme = 'dark-wren', language = 'en', fullPage = false, act }) {
  const context = await browser.newContext({ viewport: SIZES[size] });
  context.setDefaultTimeout(STEP_TIMEOUT_MS);
  await context.addInitScript(
    ([settings]) => {
      sessionStorage.setItem('wrenhold.softReloadBypassSplash', '1');
      localStorage.setItem('wrenhold.settings', settings);
    },
    [JSON.stringify({ theme, language })],
  );
  const page = await context.newPage();
  const failed = [];
  page.on('requestfailed', (request) => failed.push(request.url()));
  page.on('pageerror', (error) => problems.push(`${name}: page error ${error.message}`));
  await page.goto(server.url(path));
  await page.waitForLoadState('networkidle');
  // Entrance animations finish well within this.
  await page.waitForTimeout(700);
  if (act) {
    await act(page);
    // Focus rings and borders fade in and out.
    await page.waitForTimeout(300);
  }
  await checkPage(page, name);
  if (failed.length > 0) problems.push(`${name}: failed requests ${failed.join(', ')}`);
  await page.screenshot({ path: join(outDir, `${name}.png`), fullPage });
  await context.close();
}

const tab = async (page, times) => {
  for (let index = 0; index < times; index += 1) await page.keyboard.press('Tab');
};

async function main() {
  if (!existsSync(join(root, 'dist/index.html'))) throw new Error('dist/ is missing: run `npm run build` first.');
  rmSync(outDir, { recursive: true, force: true });
  mkdirSync(outDir, { recursive: true });
  const galleryDir = await buildGallery();
  // The client under a sub-path, as a web host may mount it: asset and font URLs must be relative.
  const client = await startStaticServer(join(root, 'dist'), { prefix: '/wrenhold/' });
  const gallery = await startStaticServer(galleryDir);
  const browser = await launchBrowser();
  try {
    for (const [look, theme] of Object.entries(THEMES)) {
      await shoot(browser, client, { name: `home-1280x800-${look}-en`, path: '/', size: 'wide', theme });
    }
    for (const [look, theme] of Object.entries({ dark: THEMES.dark, light: THEMES.light })) {
      await shoot(browser, client, { name: `home-800x600-${look}-en`, path: '/', size: 'small', theme });
      await shoot(browser, client, { name: `home-1280x800-${look}-es`, path: '/', size: 'wide', theme, language: 'es' });
      await shoot(browser, client, { name: `home-800x600-${look}-es`, path: '/', size: 'small', theme, language: 'es' });
      await shoot(browser, client, { name: `home-320-${look}-es`, path: '/', size: 'narrow', theme, language: 'es', fullPage: true });
      await shoot(browser, gallery, { name: `dialog-1280x800-${look}-en`, path: `/?theme=${theme}`, size: 'wide' });
      await shoot(browser, gallery, { name: `dialog-800x600-${look}-es`, path: `/?theme=${theme}&lang=es`, size: 'small' });
      await shoot(browser, gallery, { name: `dialog-320-${look}-es`, path: `/?theme=${theme}&lang=es`, size: 'narrow', fullPage: true });
      await shoot(browser, gallery, {
        name: `roles-800x600-${look}-es`,
        path: `/?view=roles&theme=${theme}&lang=es`,
        size: 'small',
        act: (page) => page.getByRole('radio').nth(1).click(),
      });
    }
    // Keyboard only: the realm address field of the home screen, then its connect button
    // after a wrong address, and the first field of the dialog.
    await shoot(browser, client, {
      name: 'home-800x600-keyboard-field',
      path: '/',
      size: 'small',
      act: async (page) => {
        await page.getByRole('textbox').focus();
        await page.keyboard.type('not an address');
      },
    });
    await shoot(browser, client, {
      name: 'home-1280x800-keyboard-error',
      path: '/',
      size: 'wide',
      theme: THEMES.light,
      act: async (page) => {
        await page.getByRole('textbox').focus();
        await page.keyboard.type('not an address');
        await page.keyboard.press('Enter');
        await page.keyboard.press('Tab');
      },
    });
    await shoot(browser, client, {
      name: 'home-1280x800-keyboard-tab1',
      path: '/',
      size: 'wide',
      act: (page) => tab(page, 1),
    });
    await shoot(browser, client, {
      name: 'home-800x600-tooltip-edge',
      path: '/',
      size: 'small',
      act: async (page) => {
        await page.getByRole('button', { name: 'Theme' }).focus();
      },
    });
    // An imported theme with unreadable text, corrected on load.
    await shoot(browser, gallery, {
      name: 'appearance-800x600-imported-faint-theme',
      path: '/?view=appearance',
      size: 'small',
      act: async (page) => {
        const colors = {
          'bg-deepest': '#0e1a12', 'bg-sidebar': '#12201a', 'bg-chat': '#16261d', 'bg-hover': '#1f3327', 'bg-input': '#1b2d22',
          'bg-elevated': '#1a2b21', 'text-primary': '#3a5a44', 'text-secondary': '#2e4a38', 'text-muted': '#243a2c',
          accent: '#9be36b', 'accent-hover': '#b4f08c', border: '#1c2e23',
        };
        await page.locator('input[type=file]').setInputFiles({
          name: 'forest.json',
          mimeType: 'application/json',
          buffer: Buffer.from(JSON.stringify({ themeName: 'Faint Forest', colors })),
        });
        await page.getByRole('button', { name: 'Remove Faint Forest' }).waitFor();
      },
    });
    await shoot(browser, gallery, {
      name: 'roles-1280x800-keyboard',
      path: `/?view=roles&theme=${THEMES.dark}`,
      size: 'wide',
      act: async (page) => {
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('ArrowDown');
      },
    });
    await shoot(browser, gallery, {
      name: 'dialog-800x600-keyboard',
      path: `/?theme=${THEMES.dark}`,
      size: 'small',
      act: (page) => tab(page, 1),
    });
  } finally {
    await browser.close().catch(() => {});
    await client.close();
    await gallery.close();
    rmSync(galleryDir, { recursive: true, force: true });
  }
  console.log(`screenshots in ${outDir}`);
  if (problems.length > 0) {
    console.error(problems.join('\n'));
    process.exitCode = 1;
  }
}

const deadline = setTimeout(() => {
  console.error(`screenshots: gave up after ${DEADLINE_MS / 1000} s`);
  process.exit(1);
}, DEADLINE_MS);
deadline.unref();
main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
