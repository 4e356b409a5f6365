// The realm's owner runs the realm from "Realm Settings": renames it (the sidebar follows), adds a
// word to the filter (a member's message with it is refused), and creates an invite whose link is
// an http(s) address that a brand-new account joins with. Each section is captured at two window
// sizes, dark and light, in Spanish. The tests build on each other, in order.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { awayFromStepEdge, totpCode } from './realmServer.mjs';
import { realmApi } from './realmMember.mjs';
import { openSignInHarness, signInThroughClient } from './signinHarness.mjs';

process.env.WRENHOLD_MEDIA_PORT ??= '0';

const TEST_OPTIONS = { timeout: 45_000 };
const SHOTS_OPTIONS = { timeout: 120_000 };
const SUITE_OPTIONS = { timeout: 280_000 };
const LIVE = { timeout: 8_000 };
/** How long the client waits for a sent message to come back before calling it failed. */
const SEND_DEADLINE_MS = 12_000;
const PASSWORD = 'secret-pass';
const MEMBER = 'filter_member';
const NEW_NAME = 'Lantern Harbour';
const BANNED = 'pineapple';
const TINY_GIF = Buffer.from('R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==', 'base64');
const LOOKS = { dark: 'dark-wren', light: 'angel-wren' };

const channels = (page) => page.getByRole('navigation', { name: 'Channels' });
const realmHeading = (page) => page.getByRole('complementary', { name: 'Channels' }).getByRole('heading', { level: 1 });
const settingsDialog = (page) => page.getByRole('dialog', { name: 'Realm Settings' });

async function signIn(harness, username, password) {
  const { page, errors } = await harness.newPage();
  await signInThroughClient(harness, page, username, password);
  return { page, errors };
}

async function openSettings(page, section) {
  await realmHeading(page).getByRole('button').click();
  const dialog = settingsDialog(page);
  await dialog.waitFor();
  if (section) await dialog.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: section, exact: true }).click();
  return dialog;
}

/** A new central account, signed in: its central token. */
async function newCentralAccount(centralUrl, username) {
  await awayFromStepEdge(5_000);
  const start = await realmApi(centralUrl, 'POST', '/api/register/start', { body: { username } });
  await realmApi(centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.pendingId, totpCode: await totpCode(start.manualCode) } });
  // A code is good once: the sign-in uses the next step's, which the server's tolerance admits.
  const login = await realmApi(centralUrl, 'POST', '/api/login', { body: { username, totpCode: await totpCode(start.manualCode, Date.now() + 30_000) } });
  return login.token;
}

/** A 300 by 100 PNG drawn by the page itself, so the crop has something to move. */
async function widePng(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 300;
    canvas.height = 100;
    const context = canvas.getContext('2d');
    context.fillStyle = '#3a7';
    context.fillRect(0, 0, 300, 100);
    context.fillStyle = '#c33';
    context.fillRect(0, 0, 100, 100);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  return Buffer.from(base64, 'base64');
}

describe('realm settings', SUITE_OPTIONS, () => {
  let harness;
  let owner;
  let member;

  before(async () => {
    harness = await openSignInHarness();
    await realmApi(harness.realm.realmUrl, 'POST', '/api/auth/register', { body: { username: MEMBER, password: PASSWORD } });
    owner = await signIn(harness, 'admin', harness.realm.adminPassword);
    member = await signIn(harness, MEMBER, PASSWORD);
  }, HOOK_OPTIONS);
  after(() => harness?.close(), HOOK_OPTIONS);

  it('a member without the right sees the realm name as plain text', TEST_OPTIONS, async () => {
    await realmHeading(member.page).waitFor();
    assert.equal(await realmHeading(member.page).getByRole('button').count(), 0);
  });

  it('the owner renames the realm and the sidebar shows the new name; Escape closes the dialog', TEST_OPTIONS, async () => {
    const dialog = await openSettings(owner.page);
    const name = dialog.getByRole('textbox', { name: 'Server Name' });
    await name.fill(NEW_NAME);
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await dialog.getByRole('status').filter({ hasText: 'Settings saved successfully!' }).waitFor(LIVE);
    await realmHeading(owner.page).filter({ hasText: NEW_NAME }).waitFor(LIVE);
    await realmHeading(member.page).filter({ hasText: NEW_NAME }).waitFor(LIVE);

    await owner.page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached', ...LIVE });
    const saved = await realmApi(harness.realm.realmUrl, 'GET', '/api/server');
    assert.equal(saved.name, NEW_NAME);
  });

  it('a word added to the filter makes a member’s message with it fail, and it is never posted', TEST_OPTIONS, async () => {
    const dialog = await openSettings(owner.page, 'Moderation');
    const words = dialog.getByRole('textbox', { name: 'Banned Words' });
    await words.waitFor();
    await words.fill(` ${BANNED} ,, `);
    await dialog.getByRole('button', { name: 'Save Moderation Settings' }).click();
    await dialog.getByRole('status').filter({ hasText: 'Moderation settings saved successfully!' }).waitFor(LIVE);
    assert.equal(await words.inputValue(), BANNED, 'the saved list is read back trimmed, without blanks');
    await owner.page.keyboard.press('Escape');

    const page = member.page;
    await channels(page).getByRole('button', { name: 'general', exact: true }).click();
    const box = page.getByRole('textbox', { name: 'Message #general', exact: true });
    await box.fill(`I really like ${BANNED} on pizza`);
    await box.press('Enter');
    const message = page.getByRole('log', { name: 'Messages' }).getByRole('article').filter({ hasText: `like ${BANNED} on pizza` });
    await message.waitFor(LIVE);
    // The realm refuses the message without posting it; the client marks it failed once its send deadline passes.
    await message.getByText('Failed to send').waitFor({ timeout: SEND_DEADLINE_MS + LIVE.timeout });

    const { token } = await realmApi(harness.realm.realmUrl, 'POST', '/api/auth/login', { body: { username: MEMBER, password: PASSWORD } });
    const general = (await realmApi(harness.realm.realmUrl, 'GET', '/api/channels', { token })).find((channel) => channel.name === 'general');
    const stored = await realmApi(harness.realm.realmUrl, 'GET', `/api/messages/${general.id}`, { token });
    const list = Array.isArray(stored) ? stored : stored.messages;
    assert.equal(list.filter((entry) => String(entry.content).includes(BANNED)).length, 0, 'the realm kept no message with the word');
  });

  it('an invite link is an http(s) address whose code brings a new account in', TEST_OPTIONS, async () => {
    const dialog = await openSettings(owner.page, 'Invites');
    await dialog.getByRole('button', { name: 'Create Invite Link' }).click();
    const create = owner.page.getByRole('dialog', { name: 'Create Invite Link' });
    await create.getByRole('combobox', { name: 'Max uses' }).selectOption({ label: '5 uses' });
    await create.getByRole('button', { name: 'Create Invite Link' }).click();
    await create.getByText('Invite link created!').waitFor(LIVE);
    const link = await create.getByRole('textbox', { name: 'Invite link' }).inputValue();
    assert.match(link, /^https?:\/\/[^/]+\/invite\/[A-Za-z0-9_-]+$/);
    const code = link.split('/invite/')[1];

    const page = await (await fetch(link, { signal: AbortSignal.timeout(5_000) })).json();
    assert.equal(page.serverName, NEW_NAME, 'the link opens the realm’s invite page');

    const centralToken = await newCentralAccount(harness.realm.centralUrl, 'invited_wren');
    const joined = await realmApi(harness.realm.realmUrl, 'POST', '/api/auth/central', { body: { token: centralToken, inviteCode: code } });
    assert.equal(joined.user.username, 'invited_wren');

    await create.getByRole('button', { name: 'Done' }).click();
    const sections = dialog.getByRole('navigation', { name: 'Settings sections' });
    await sections.getByRole('button', { name: 'Members', exact: true }).click();
    await dialog.getByRole('listitem', { name: 'invited_wren' }).waitFor(LIVE);
    await sections.getByRole('button', { name: 'Invites', exact: true }).click();
    await dialog.getByRole('row').filter({ hasText: code }).getByRole('cell', { name: '1 / 5' }).waitFor(LIVE);
    await owner.page.keyboard.press('Escape');
  });


  it('a chosen icon goes through the crop dialog and is stored as a 512 by 512 PNG; a GIF banner goes up unchanged', TEST_OPTIONS, async () => {
    const dialog = await openSettings(owner.page, 'Overview');
    await dialog.getByRole('button', { name: 'Upload: Server Icon' }).waitFor();
    await dialog.locator('input[type="file"][aria-label="Server Icon"]').setInputFiles({ name: 'wide.png', mimeType: 'image/png', buffer: await widePng(owner.page) });
    const crop = owner.page.getByRole('dialog', { name: 'Crop Server Icon' });
    await crop.getByText('Drag to position. Use zoom to frame the crop.').waitFor(LIVE);
    await crop.getByRole('slider', { name: 'Zoom' }).fill('2');
    const viewport = crop.getByRole('group', { name: /Crop area/ });
    await viewport.focus();
    for (let step = 0; step < 40; step += 1) await owner.page.keyboard.press('ArrowLeft');
    await owner.page.screenshot({ path: artifactPath('realm-settings-crop-1280x800-dark.png') });
    await crop.getByRole('button', { name: 'Apply Crop' }).click();
    await dialog.getByRole('img', { name: 'Server Icon' }).waitFor(LIVE);

    const { serverIcon } = await realmApi(harness.realm.realmUrl, 'GET', '/api/server');
    assert.match(serverIcon, /^\/uploads\//);
    const png = Buffer.from(await (await fetch(harness.realm.realmUrl + serverIcon, { signal: AbortSignal.timeout(5_000) })).arrayBuffer());
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [512, 512], 'the crop is drawn at the output size');

    // An animated picture would lose its frames on a canvas: it goes up as it was chosen.
    await dialog.locator('input[type="file"][aria-label="Server Banner"]').setInputFiles({ name: 'moving.gif', mimeType: 'image/gif', buffer: TINY_GIF });
    const bannerCrop = owner.page.getByRole('dialog', { name: 'Crop Server Banner' });
    await bannerCrop.getByRole('button', { name: 'Apply Crop' }).click();
    await dialog.getByRole('img', { name: 'Server Banner' }).waitFor(LIVE);
    const { serverBanner } = await realmApi(harness.realm.realmUrl, 'GET', '/api/server');
    const gif = Buffer.from(await (await fetch(harness.realm.realmUrl + serverBanner, { signal: AbortSignal.timeout(5_000) })).arrayBuffer());
    assert.deepEqual(gif, TINY_GIF);
    await owner.page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached', ...LIVE });
  });

  it('each section at two window sizes, dark and light, in Spanish (pictures only)', SHOTS_OPTIONS, async () => {
    const { page } = owner;
    await page.evaluate(() => {
      const settings = JSON.parse(localStorage.getItem('wrenhold.settings') ?? '{}');
      localStorage.setItem('wrenhold.settings', JSON.stringify({ ...settings, language: 'es' }));
    });
    await page.reload();
    // The page now speaks Spanish: the realm's name is found by its place, not by English labels.
    const realmName = page.locator('aside header h1 button');
    await realmName.waitFor();
    const sections = [
      ['overview', 'Resumen'],
      ['members', 'Miembros'],
      ['moderation', 'Moderación'],
      ['invites', 'Invitaciones'],
      ['theater', 'Cookies de YT del teatro'],
    ];
    const shootLooks = async (target, name) => {
      for (const [look, theme] of Object.entries(LOOKS)) {
        await target.evaluate((value) => document.documentElement.setAttribute('data-theme', value), theme);
        await target.waitForTimeout(150);
        await target.screenshot({ path: artifactPath(`${name}-${look}-es.png`) });
      }
    };
    for (const size of [{ width: 1280, height: 800 }, { width: 800, height: 600 }]) {
      await page.setViewportSize(size);
      await realmName.click();
      const dialog = page.getByRole('dialog', { name: 'Ajustes del reino' });
      await dialog.waitFor();
      for (const [id, label] of sections) {
        await dialog.getByRole('navigation').getByRole('button', { name: label, exact: true }).click();
        await dialog.getByRole('heading', { level: 3, name: label }).waitFor();
        await page.waitForTimeout(400);
        await shootLooks(page, `realm-settings-${id}-${size.width}x${size.height}`);
        if (id === 'overview') {
          await dialog.locator('section').last().evaluate((element) => element.scrollTo(0, element.scrollHeight));
          await shootLooks(page, `realm-settings-overview-end-${size.width}x${size.height}`);
        }
      }
      await dialog.getByRole('navigation').getByRole('button', { name: 'Invitaciones', exact: true }).click();
      await dialog.getByRole('button', { name: 'Crear enlace de invitación' }).click();
      await shootLooks(page, `realm-settings-create-invite-${size.width}x${size.height}`);
      await page.getByRole('dialog', { name: 'Crear enlace de invitación' }).getByRole('button', { name: 'Cancelar' }).click();
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    }
    assert.deepEqual([...owner.errors, ...member.errors], []);
  });
});
