// Layout and typeface checks of the design system in the built client: the bundled font
// loads from the client's own assets, forms fit a 320 px window, and the ways in are visible on a
// small window without scrolling.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS, TEST_OPTIONS, openHarness, skipSplash } from './harness.mjs';

/** Visible elements that stick out of the window sideways (the home screen clips them). */
const outsideTheWindow = () => {
  const width = document.documentElement.clientWidth;
  return [...document.querySelectorAll('body *')]
    .filter((element) => !element.closest('[aria-hidden="true"]'))
    .filter((element) => {
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && (box.right > width + 1 || box.left < -1);
    })
    .map((element) => `<${element.tagName.toLowerCase()} class="${element.className}">`);
};

describe('design system in the built client', () => {
  let harness;
  before(async () => {
    harness = await openHarness();
  }, HOOK_OPTIONS);
  after(async () => {
    await harness?.close();
  }, HOOK_OPTIONS);

  it('loads the bundled Inter font from the client\'s own assets', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage(skipSplash);
    const fonts = [];
    page.on('response', (response) => response.url().endsWith('.woff2') && fonts.push([response.url(), response.status()]));
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      return {
        check: document.fonts.check('16px "Inter Variable"'),
        family: getComputedStyle(document.body).fontFamily,
      };
    });
    assert.equal(loaded.check, true, 'Inter Variable is loaded');
    assert.match(loaded.family, /^"Inter Variable"/);
    assert.ok(fonts.length > 0, 'a font file was fetched');
    for (const [url, status] of fonts) {
      assert.equal(status, 200, url);
      assert.ok(url.startsWith(harness.server.url('assets/')), `${url} is under the client's own assets`);
    }
    assert.deepEqual(errors, []);
  });

  for (const language of ['en', 'es']) {
    it(`fits the home screen and its form into 320 px (${language})`, TEST_OPTIONS, async () => {
      const { page } = await harness.newPage(skipSplash);
      await page.setViewportSize({ width: 320, height: 640 });
      await page.addInitScript((lang) => localStorage.setItem('wrenhold.settings', JSON.stringify({ language: lang })), language);
      await page.goto(harness.server.url('/'));
      await page.getByRole('heading', { level: 1 }).waitFor();
      await page.getByRole('textbox').fill('not an address');
      await page.getByRole('textbox').press('Enter');
      await page.getByRole('alert').waitFor();
      // Entrance animations move the cards; wait until they settle.
      await page.waitForTimeout(600);
      assert.deepEqual(await page.evaluate(outsideTheWindow), []);
    });
  }

  it('shows the sign-in and connect controls without scrolling on an 800x600 window', TEST_OPTIONS, async () => {
    const { page } = await harness.newPage(skipSplash);
    await page.setViewportSize({ width: 800, height: 600 });
    await page.goto(harness.server.url('/'));
    await page.getByRole('heading', { level: 1 }).waitFor();
    await page.waitForTimeout(600);
    for (const control of [page.getByRole('button', { name: 'Sign in' }), page.getByRole('button', { name: 'Connect', exact: true })]) {
      const box = await control.boundingBox();
      assert.ok(box && box.y + box.height <= 600, `${await control.textContent()} ends at ${box?.y + box?.height}`);
    }
  });
});
