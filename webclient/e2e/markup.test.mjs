// The message renderer in Chromium: every construct of the renderer (the component
// gallery's markup page, built with the client's own build settings and served under the
// content security policy) draws without a policy violation, script or injected attribute;
// the emoji data travels in a chunk of its own; a 100 KB worst case renders in bounded
// time; screenshots at 1280x800, dark and light. Against the local server: a message with
// markup, an emote of the realm, an invite link and images draws in the chat, the media
// viewer opens and closes by keyboard, and an image is forwarded to another channel.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { build } from 'vite';
import { artifactPath, BUILD_HOOK_OPTIONS, HOOK_OPTIONS, loadedImageWidth, openHarness, TEST_OPTIONS, webclientRoot } from './harness.mjs';
import { LIVE_TIMEOUT_MS, messageList, messageWith, openChannel, openChatHarness } from './chatHarness.mjs';
import { addRealmEmote, realmAdmin, sendAsAdmin, uploadChatImage } from './markupRealm.mjs';
import { answerFakeSite } from './markupSites.mjs';
import { nextEvent, realmApi } from './realmMember.mjs';

// Generous: the two cores are shared with other work, and the bound is there to catch a
// quadratic scan (minutes), not to time the renderer.
const STRESS_BOUND_MS = 15_000;


describe('message markup in Chromium', () => {
  let harness;
  let dir;
  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'wrenhold-markup-gallery-'));
    await build({
      root: join(webclientRoot, 'src/ui/gallery'),
      configFile: join(webclientRoot, 'vite.config.ts'),
      base: './',
      logLevel: 'warn',
      build: { outDir: dir, emptyOutDir: true },
    });
    harness = await openHarness({}, { dir });
  }, BUILD_HOOK_OPTIONS);
  after(async () => {
    await harness?.close();
    if (dir) rmSync(dir, { recursive: true, force: true });
  }, HOOK_OPTIONS);

  async function openGallery(query) {
    const { page, errors } = await harness.newPage();
    const dialogs = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    });
    await page.route('**/*', (route) => {
      const url = new URL(route.request().url());
      if (url.origin === harness.server.origin) return route.continue();
      const reply = answerFakeSite(url);
      return reply ? route.fulfill(reply) : route.abort();
    });
    await page.goto(harness.server.url(`/?view=markup&${query}`));
    await page.locator('article').first().waitFor({ timeout: STRESS_BOUND_MS + 5_000 });
    return { page, errors, dialogs };
  }

  it('keeps the emoji data out of the entry chunk', TEST_OPTIONS, () => {
    const html = readFileSync(join(dir, 'index.html'), 'utf8');
    const entry = /<script type="module"[^>]*src="\.\/(assets\/[^"]+\.js)"/.exec(html)?.[1];
    assert.ok(entry, 'the page names its entry chunk');
    const hasEmojiData = (file) => /grinning_face/.test(readFileSync(join(dir, file), 'utf8'));
    assert.equal(hasEmojiData(entry), false, `${entry} holds no emoji data`);
    const chunks = readdirSync(join(dir, 'assets')).filter((name) => name.endsWith('.js'));
    assert.ok(chunks.some((name) => hasEmojiData(join('assets', name))), 'a chunk of its own holds it');
  });

  for (const [look, theme] of [['dark', 'dark-wren'], ['light', 'angel-wren']]) {
    it(`draws every construct under the policy (${look})`, TEST_OPTIONS, async () => {
      const { page, errors, dialogs } = await openGallery(`theme=${theme}`);
      const articles = page.locator('article');
      assert.equal(await articles.count(), 14);
      // Emotes of the realm: alone at the size setting, beside words at 48 pixels.
      await page.locator('article[data-sample="emotesAlone"] img[title="wave"]').first().waitFor();
      assert.equal(await page.locator('article[data-sample="emotesAlone"] img[title="wave"]').first().getAttribute('width'), '128');
      assert.equal(await page.locator('article[data-sample="emotesInText"] img[title="wave"]').getAttribute('width'), '48');
      await page.locator('article[data-sample="emotesInText"] img[title="party"]').waitFor();
      await page.getByRole('img', { name: 'thumbsup' }).waitFor();
      // Spoiler by keyboard, code block copy.
      const spoiler = page.getByRole('button', { name: 'Spoiler' });
      await spoiler.focus();
      await page.keyboard.press('Enter');
      assert.equal(await spoiler.count(), 0);
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: harness.server.origin });
      await page.getByRole('button', { name: 'Copy' }).click();
      await page.getByRole('button', { name: 'Copied!' }).waitFor();
      // Links, invite card, preview card, the player frame and the voice player.
      assert.equal(await page.getByRole('link', { name: 'the guide' }).getAttribute('rel'), 'noreferrer noopener');
      await page.getByText('Wrenhold Invite').waitFor();
      await page.getByText('Lanterns light up the harbour').waitFor();
      assert.match(await page.locator('iframe').getAttribute('sandbox'), /allow-scripts/);
      await page.getByRole('slider', { name: 'Position' }).waitFor();
      await page.getByText(/^↗ Forwarded from Lantern Hall • /).waitFor();
      // A tagged attachment stays covered; the other draws.
      await page.getByRole('img', { name: 'sunset.png' }).waitFor();
      assert.equal(await page.getByRole('img', { name: 'gore.png' }).count(), 0);
      await page.getByText('Flashing Lights').waitFor();
      // The hostile sample is text: no script, no handler attribute, no script link.
      const hostile = page.locator('article[data-sample="hostile"]');
      assert.match(await hostile.innerText(), /<script>alert\(1\)<\/script>/);
      const injected = await page.evaluate(() => ({
        scripts: document.querySelectorAll('main script, main [data-sample="hostile"] svg, main [data-sample="hostile"] img').length,
        handlers: [...document.querySelectorAll('main *')].flatMap((element) => element.getAttributeNames().filter((name) => name.startsWith('on'))),
        scriptLinks: [...document.querySelectorAll('main a, main img, main iframe')].filter((element) => /^\s*(javascript|data|vbscript):/i.test(element.getAttribute('href') ?? element.getAttribute('src') ?? '')).length,
      }));
      assert.deepEqual(injected, { scripts: 0, handlers: [], scriptLinks: 0 });
      await page.mouse.move(0, 0);
      await page.screenshot({ path: artifactPath(`markup-1280x800-${look}.png`) });
      await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
      await page.screenshot({ path: artifactPath(`markup-1280x800-${look}-end.png`) });
      assert.deepEqual(dialogs, []);
      assert.deepEqual(errors, []);
    });
  }

  it('renders a 100 KB worst case in bounded time', TEST_OPTIONS, async () => {
    const { page, errors } = await openGallery('stress=1');
    // From the start of navigation to the drawn message, as the page measures it.
    const elapsed = await page.evaluate(() => performance.now());
    assert.ok(elapsed < STRESS_BOUND_MS, `rendered in ${Math.round(elapsed)} ms`);
    console.log(`100 KB worst case drawn ${Math.round(elapsed)} ms after navigation`);
    assert.match(await page.locator('article').innerText(), /a{20000}/);
    assert.deepEqual(errors, []);
  });
});

describe('message markup against the local server', () => {
  const VIEWER = 'mark_viewer';
  // The client's build names localhost:3001 as the service's public web host.
  const INVITE = 'http://localhost:3001/invite/demo-realm';
  const TEXT = `Release **notes** with ||a surprise||, \`inline code\` and :lanternmark: - join ${INVITE}\n\`\`\`\nconst lit = true;\n\`\`\``;
  let chat;
  let admin;
  let viewer;
  before(async () => {
    chat = await openChatHarness([VIEWER]);
    admin = await realmAdmin(chat.harness.realm);
    await addRealmEmote(chat.harness.realm, admin, 'lanternmark');
    const general = admin.channels.general;
    const sunrise = await uploadChatImage(chat.harness.realm, admin, general, 'sunrise.png', [[251, 191, 36], [234, 88, 12]]);
    const dusk = await uploadChatImage(chat.harness.realm, admin, general, 'dusk.png', [[37, 99, 235], [30, 27, 75]]);
    await sendAsAdmin(admin, { channelId: general.id, content: TEXT, attachments: [sunrise, dusk] });
    viewer = await chat.signIn(VIEWER);
    await openChannel(viewer.page, 'general');
  }, HOOK_OPTIONS);
  after(async () => {
    admin?.close();
    await chat?.close();
  }, HOOK_OPTIONS);

  const message = () => messageWith(messageList(viewer.page), 'Release');

  it('draws bold, a spoiler, code, the realm\'s emote, the invite and the images', TEST_OPTIONS, async () => {
    const shown = message();
    await shown.waitFor({ timeout: LIVE_TIMEOUT_MS });
    assert.equal(await shown.locator('strong').innerText(), 'notes');
    await shown.getByRole('button', { name: 'Spoiler' }).waitFor();
    assert.equal(await shown.locator('code').first().innerText(), 'inline code');
    assert.equal((await shown.locator('pre').innerText()).trim(), 'const lit = true;');
    const emote = shown.locator('img[title="lanternmark"]');
    await emote.waitFor({ timeout: LIVE_TIMEOUT_MS });
    assert.match(await emote.getAttribute('src'), /^http:\/\/127\.0\.0\.1:\d+\/uploads\//);
    assert.equal(await loadedImageWidth(emote), 64, 'the emote image loaded');
    assert.equal(await shown.getByRole('link', { name: INVITE }).getAttribute('rel'), 'noreferrer noopener');
    await shown.getByText('Wrenhold Invite').waitFor();
    for (const name of ['sunrise.png', 'dusk.png']) {
      const image = shown.getByRole('img', { name });
      await image.waitFor();
      await viewer.page.waitForFunction((element) => element.complete && element.naturalWidth === 320, await image.elementHandle(), { timeout: LIVE_TIMEOUT_MS });
    }
    await viewer.page.screenshot({ path: artifactPath('markup-realm-message-1280x800.png') });
    assert.deepEqual(viewer.errors, []);
  });

  it('opens the media viewer by keyboard, walks it with the arrows and gives the focus back on Escape', TEST_OPTIONS, async () => {
    const { page } = viewer;
    const opener = message().getByRole('button', { name: 'sunrise.png', exact: true });
    await opener.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Media viewer' });
    await dialog.waitFor();
    await dialog.getByText('Admin', { exact: true }).waitFor();
    await dialog.getByText('1 of 2').waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Close');
    await page.keyboard.press('ArrowRight');
    await dialog.getByRole('img', { name: 'dusk.png' }).waitFor();
    await page.screenshot({ path: artifactPath('media-viewer-1280x800.png') });
    // Tab goes round inside the viewer.
    for (let press = 0; press < 8; press += 1) {
      await page.keyboard.press('Tab');
      assert.equal(await dialog.evaluate((element) => element.contains(document.activeElement)), true, `focus inside after ${press + 1} Tab presses`);
    }
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'sunrise.png');
  });

  it('forwards an image to another channel of the realm', TEST_OPTIONS, async () => {
    const { page } = viewer;
    const random = admin.channels.random;
    admin.socket.emit('channel:join', random.id);
    await message().getByRole('button', { name: 'sunrise.png', exact: true }).click();
    await page.getByRole('dialog', { name: 'Media viewer' }).getByRole('button', { name: 'Forward' }).click();
    const forward = page.getByRole('dialog', { name: 'Forward Media' });
    await forward.getByPlaceholder('Search channels or DMs...').fill('ran');
    const arrived = nextEvent(admin.socket, 'message:new', (sent) => Number(sent.channel_id) === Number(random.id), 'the forwarded image');
    await forward.getByRole('button', { name: 'Forward to #random' }).click();
    await forward.getByText('Forwarded').waitFor();
    const sent = await arrived;
    assert.match(sent.content, /^http:\/\/127\.0\.0\.1:\d+\/uploads\/chat\/.+\.png$/);
    assert.equal(sent.username, VIEWER);
    await forward.waitFor({ state: 'detached', timeout: 5_000 });
    const stored = await realmApi(chat.harness.realm.realmUrl, 'GET', `/api/messages/${random.id}`, { token: admin.token });
    assert.ok(JSON.stringify(stored).includes(sent.content));
  });
});
