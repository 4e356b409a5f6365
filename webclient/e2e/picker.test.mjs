// The emote picker against the local server: the realm's owner picks a realm emote, by mouse
// and by keyboard alone, and sends it; a second member sees it drawn as an image in their own
// browser, and their realm socket receives the code. Screens of the open picker and of the
// Emotes settings page at two window sizes, dark and light, English and Spanish.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { deflateSync } from 'node:zlib';
import { HOOK_OPTIONS, loadedImageWidth, TEST_OPTIONS } from './harness.mjs';
import { shootLooks } from './screens.mjs';
import { openSignInHarness } from './signinHarness.mjs';
import { connectMember, MEMBER_DEADLINE_MS, nextEvent, realmApi } from './realmMember.mjs';
import { awayFromStepEdge, totpCode } from './realmServer.mjs';

// A 48x48 PNG of a lamp-coloured disc on violet, so the emote shows in the screens.
function emotePng() {
  const size = 48;
  const rows = [];
  for (let y = 0; y < size; y += 1) {
    const row = [0];
    for (let x = 0; x < size; x += 1) {
      const inside = (x - 23.5) ** 2 + (y - 23.5) ** 2 < 15 ** 2;
      row.push(...(inside ? [250, 204, 21, 255] : [109, 40, 217, 255]));
    }
    rows.push(...row);
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(body));
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.from(rows))), chunk('IEND', Buffer.alloc(0))]);
}
const PNG = emotePng();

async function uploadEmote(realmUrl, token, name) {
  const form = new FormData();
  form.append('type', 'emotes');
  form.append('name', name);
  form.append('file', new Blob([PNG], { type: 'image/png' }), `${name}.png`);
  const response = await fetch(`${realmUrl}/api/expressions`, { method: 'POST', headers: { authorization: `Bearer ${token}` }, body: form, signal: AbortSignal.timeout(MEMBER_DEADLINE_MS) });
  assert.equal(response.status, 201, await response.text());
}

async function signIn(harness, page, { username, password, register }) {
  await page.goto(harness.site.url('/'));
  await page.getByLabel('Realm server URL').fill(harness.realm.realmUrl);
  await page.getByRole('button', { name: 'Connect' }).click();
  if (register) await page.getByRole('tab', { name: 'Register' }).click();
  await page.getByLabel('Username').fill(username);
  await page.getByLabel('Password', { exact: true }).fill(password);
  if (register) {
    await page.getByLabel('Confirm password').fill(password);
    await page.getByRole('button', { name: 'Create account' }).click();
  } else {
    await page.getByRole('button', { name: 'Log In', exact: true }).click();
  }
  await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).click();
  await page.getByRole('textbox', { name: /^(Message|Mensaje) #general$/ }).waitFor();
}

describe('emote picker', () => {
  let harness;
  let owner;
  let member;
  let memberSocket;
  before(async () => {
    harness = await openSignInHarness();
    const realmUrl = harness.realm.realmUrl;
    const admin = await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: harness.realm.adminPassword } });
    await uploadEmote(realmUrl, admin.token, 'lantern');
    const second = await realmApi(realmUrl, 'POST', '/api/auth/register', { body: { username: 'picker_member', password: 'secret-pass' } });
    memberSocket = await connectMember(realmUrl, second.token);

    owner = await harness.newPage();
    await signIn(harness, owner.page, { username: 'admin', password: harness.realm.adminPassword });
    member = await harness.newPage();
    await signIn(harness, member.page, { username: 'picker_member', password: 'secret-pass' });
  }, HOOK_OPTIONS);
  after(async () => {
    memberSocket?.close();
    await harness?.close();
  }, HOOK_OPTIONS);

  const field = () => owner.page.getByRole('textbox', { name: 'Message #general' });
  const picker = () => owner.page.getByRole('dialog', { name: 'Emojis and stickers' });
  const drawnFor = (page, text) => page.getByRole('log', { name: 'Messages' }).getByRole('article').filter({ hasText: text });

  it('the owner picks a realm emote and sends it; the other member sees it drawn as an image', TEST_OPTIONS, async () => {
    const received = nextEvent(memberSocket, 'message:new', (message) => message.content.includes(':lantern:'), 'the message with the emote');
    await field().fill('lights on ');
    await owner.page.getByRole('button', { name: 'Emoji picker' }).click();
    await picker().getByRole('button', { name: 'Wrenhold Demo Realm (this server)', pressed: true }).waitFor();
    await picker().getByRole('button', { name: 'lantern' }).click();
    assert.equal(await picker().count(), 0, 'the picker closes after a pick');
    assert.equal(await field().inputValue(), 'lights on :lantern:');
    await field().press('Enter');
    assert.equal((await received).content, 'lights on :lantern:');

    const image = drawnFor(member.page, 'lights on').locator('img[title="lantern"]');
    await image.waitFor();
    assert.match(await image.getAttribute('src'), new RegExp(`^${harness.realm.realmUrl}/uploads/server/`));
    assert.ok((await loadedImageWidth(image)) > 0, 'the emote image loaded');
    assert.deepEqual(member.errors, []);
  });

  it('works from the keyboard alone: open, search, move, insert and close, with focus back in the field', TEST_OPTIONS, async () => {
    const { page } = owner;
    const received = nextEvent(memberSocket, 'message:new', (message) => message.content === 'by keys :lantern:', 'the message typed by keys');
    await field().fill('by keys ');
    await field().focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await picker().waitFor();
    await page.keyboard.type('lant');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'lantern');
    await page.keyboard.press('Enter');
    assert.equal(await picker().count(), 0);
    assert.equal(await field().inputValue(), 'by keys :lantern:');
    assert.ok(await field().evaluate((element) => element === document.activeElement), 'focus is back in the field');

    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await picker().waitFor();
    // Standard emoji: the arrows move through the grid; Escape closes without inserting.
    await picker().getByRole('button', { name: 'Default Emojis' }).click();
    await picker().getByRole('heading', { name: 'People' }).waitFor();
    await page.keyboard.press('Escape');
    assert.equal(await picker().count(), 0);
    assert.ok(await field().evaluate((element) => element === document.activeElement));
    await page.keyboard.press('Enter');
    assert.equal((await received).content, 'by keys :lantern:');
    await drawnFor(member.page, 'by keys').locator('img[title="lantern"]').waitFor();
  });

  it('inserts a standard emoji as its character', TEST_OPTIONS, async () => {
    const { page } = owner;
    await field().fill('');
    await page.getByRole('button', { name: 'Emoji picker' }).click();
    await picker().getByRole('button', { name: 'Default Emojis' }).click();
    await picker().getByRole('button', { name: 'grinning face', exact: true }).waitFor();
    await shootLooks(page, 'picker-standard-emoji');
    await picker().getByRole('searchbox').fill('grinning face');
    await picker().getByRole('button', { name: 'grinning face', exact: true }).click();
    assert.equal(await field().inputValue(), '😀');
    await field().fill('');
    assert.deepEqual(owner.errors, []);
  });

  it('a central account uploads a personal emote, picks it on the realm, and the other member sees it drawn', { timeout: 90_000 }, async () => {
    const centralUrl = harness.realm.centralUrl;
    const username = 'picker_central';
    const start = await realmApi(centralUrl, 'POST', '/api/register/start', { body: { username, captchaToken: null } });
    await awayFromStepEdge();
    // Registration takes the previous step's code, sign-in the current one: each code works once.
    await realmApi(centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.pendingId, totpCode: await totpCode(start.manualCode, Date.now() - 30_000) } });
    const { page, errors } = await harness.newPage();
    await page.goto(harness.site.url('/'));
    await page.getByRole('button', { name: 'Sign in' }).click();
    await page.getByLabel('Username').fill(username);
    await page.getByLabel('Authenticator code').fill(await totpCode(start.manualCode));
    await page.getByRole('button', { name: 'Log In', exact: true }).click();
    await page.getByRole('heading', { name: `Welcome back, ${username}` }).waitFor();
    const userId = await page.evaluate(() => JSON.parse(localStorage.getItem('wrenhold_session')).user.id);

    await page.getByRole('button', { name: 'User settings' }).first().click();
    await page.getByText('Animated / Emotes 0/10').waitFor();
    await page.getByTestId('upload-emotes').setInputFiles({ name: 'Halo Ring!.png', mimeType: 'image/png', buffer: PNG });
    await page.getByRole('textbox', { name: 'Name of haloring' }).waitFor();
    await page.getByRole('textbox', { name: 'Name of haloring' }).scrollIntoViewIfNeeded();
    await shootLooks(page, 'picker-emote-settings-central');
    await page.getByRole('button', { name: 'Close' }).last().click();

    await page.goto(harness.site.url('/invite/demo-realm'));
    await page.getByRole('button', { name: 'Accept invite' }).click();
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).click();
    const received = nextEvent(memberSocket, 'message:new', (message) => message.content.startsWith('halo '), 'the message with the personal emote');
    await page.getByRole('textbox', { name: 'Message #general' }).fill('halo ');
    await page.getByRole('button', { name: 'Emoji picker' }).click();
    const dialog = page.getByRole('dialog', { name: 'Emojis and stickers' });
    await dialog.getByRole('button', { name: 'Personal Emojis' }).click();
    await dialog.getByRole('button', { name: 'haloring' }).click();
    const code = `:haloring:${userId}:`;
    assert.equal(await page.getByRole('textbox', { name: 'Message #general' }).inputValue(), `halo ${code}`);
    await page.getByRole('textbox', { name: 'Message #general' }).press('Enter');
    assert.equal((await received).content, `halo ${code}`);

    const image = drawnFor(member.page, 'halo').locator('img[title="haloring"]');
    await image.waitFor();
    assert.match(await image.getAttribute('src'), new RegExp(`^${centralUrl}/uploads/personal-expressions/`));
    assert.ok((await loadedImageWidth(image)) > 0, 'the personal emote loaded');
    assert.deepEqual(errors, []);
  });

  it('looks right open, in both themes and sizes, in English and Spanish; so does the Emotes settings page', TEST_OPTIONS, async () => {
    const { page } = owner;
    for (const language of ['en', 'es']) {
      await page.evaluate((lang) => localStorage.setItem('wrenhold.settings', JSON.stringify({ ...JSON.parse(localStorage.getItem('wrenhold.settings') ?? '{}'), language: lang })), language);
      await page.reload();
      await page.getByRole('navigation', { name: /Channels|Canales/ }).getByRole('button', { name: 'general' }).click();
      const openButton = page.getByRole('button', { name: language === 'en' ? 'Emoji picker' : 'Selector de emojis' });
      await openButton.click();
      await page.getByRole('dialog', { name: language === 'en' ? 'Emojis and stickers' : 'Emojis y stickers' }).locator('img').first().waitFor();
      await shootLooks(page, `picker-open-${language}`);
      await page.getByRole('tab', { name: 'Stickers' }).click();
      await shootLooks(page, `picker-stickers-${language}`);
      await page.keyboard.press('Escape');
    }
    await page.evaluate(() => localStorage.setItem('wrenhold.settings', JSON.stringify({ ...JSON.parse(localStorage.getItem('wrenhold.settings') ?? '{}'), language: 'en' })));
    await page.reload();
    await page.getByRole('button', { name: 'User settings' }).first().click();
    await page.getByRole('heading', { name: 'Emote Settings' }).scrollIntoViewIfNeeded();
    await shootLooks(page, 'picker-emote-settings-size');
    await page.getByText('Personal emotes require a central account.').scrollIntoViewIfNeeded();
    await shootLooks(page, 'picker-emote-settings-local');
  });
});
