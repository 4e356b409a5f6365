// The realm's owner arranges the channel list: a new category and channel, a channel moved
// into the category and up within it, and the open channel deleted, after which the first
// channel left is open. The sidebar is captured at two window sizes in the dark and light looks.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { shootLooks } from './screens.mjs';
import { connectMember, realmApi } from './realmMember.mjs';
import { openSignInHarness, signInAsOwner } from './signinHarness.mjs';

const TEST_OPTIONS = { timeout: 90_000 };
const SOCKET_DEADLINE_MS = 10_000;

/** The channel names of one section of the list, top to bottom. */
async function namesIn(page, section) {
  const region = page.getByRole('navigation', { name: 'Channels' }).getByRole('region', { name: section, exact: true });
  return region.locator('button[data-nav-item][aria-keyshortcuts]').allTextContents();
}

async function waitForNames(page, section, expected) {
  const deadline = Date.now() + 10_000;
  let names = await namesIn(page, section);
  while (JSON.stringify(names) !== JSON.stringify(expected)) {
    if (Date.now() > deadline) assert.deepEqual(names, expected, `channels of ${section}`);
    await page.waitForTimeout(100);
    names = await namesIn(page, section);
  }
}

/** The list's open channel, when it is the one named. */
const openChannel = (list, name) => list.locator('button[aria-current="page"]').filter({ hasText: new RegExp(`^${name}$`) });

/** Another member of the realm, registered and connected to its socket from the test itself. */
async function joinAsMember(realmUrl, username) {
  const { token } = await realmApi(realmUrl, 'POST', '/api/auth/register', { body: { username, password: 'secret-pass' } });
  const socket = await connectMember(realmUrl, token);
  return {
    async send(channelId, content) {
      const ack = await socket.timeout(SOCKET_DEADLINE_MS).emitWithAck('message:send', { channelId, content, client_nonce: `n_${Date.now().toString(36)}_test` });
      assert.equal(ack?.ok, true, `sending "${content}": ${JSON.stringify(ack)}`);
    },
    close: () => socket.disconnect(),
  };
}

describe('channel list', () => {
  let harness;
  before(async () => {
    harness = await openSignInHarness();
  }, HOOK_OPTIONS);
  after(() => harness?.close(), HOOK_OPTIONS);

  it('shows unread and mention state of channels the user is not in, and clears it on opening', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await signInAsOwner(harness, page);
    const list = page.getByRole('navigation', { name: 'Channels' });
    const channel = (name) => list.getByRole('button', { name, exact: true });
    await channel('announcements').click();
    await openChannel(list, 'announcements').waitFor();

    const member = await joinAsMember(harness.realm.realmUrl, 'wren_poster');
    try {
      const ids = Object.fromEntries(
        await page.evaluate(async (realmUrl) => {
          const session = JSON.parse(localStorage.getItem('wrenhold_session'));
          const answer = await fetch(`${realmUrl}/api/channels`, { headers: { authorization: `Bearer ${session.token}` } });
          return (await answer.json()).map((c) => [c.name, c.id]);
        }, harness.realm.realmUrl),
      );
      await member.send(ids.general, 'hello there');
      await member.send(ids.random, 'a question for @admin');

      await list.locator('button[data-unread="true"]').filter({ hasText: /^general$/ }).waitFor();
      await list.locator('button[data-unread="true"]').filter({ hasText: /^random$/ }).waitFor();
      await list.getByLabel('1 mentions').waitFor();
      assert.equal(await list.getByLabel(/mentions$/).count(), 1);
      assert.equal(await channel('announcements').getAttribute('data-unread'), null);
      await page.setViewportSize({ width: 800, height: 600 });
      await shootLooks(page, 'channels-unread-800x600', { sizes: null, settleMs: 200 });
      await page.setViewportSize({ width: 1280, height: 800 });
      await shootLooks(page, 'channels-unread-1280x800', { sizes: null, settleMs: 200 });

      // Opening the channel reads it: the realm is told, and the marks go.
      const marked = page.waitForRequest((request) => request.method() === 'PATCH' && request.url().endsWith(`/api/channels/${ids.random}/prefs`), { timeout: 10_000 });
      await channel('random').click();
      assert.ok(JSON.parse((await marked).postData()).lastReadAt > 0);
      await list.getByLabel('1 mentions').waitFor({ state: 'detached' });
      assert.equal(await channel('random').getAttribute('data-unread'), null);
      assert.equal(await channel('general').getAttribute('data-unread'), 'true');
    } finally {
      member.close();
    }
    assert.deepEqual(errors, []);
  });

  it('lets the owner create, move, reorder and delete channels and categories', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await signInAsOwner(harness, page);
    const list = page.getByRole('navigation', { name: 'Channels' });
    const channel = (name) => list.getByRole('button', { name, exact: true });

    // A category, from the realm menu.
    await page.getByRole('button', { name: 'Server menu' }).click();
    await page.getByRole('menuitem', { name: 'Create Category' }).click();
    const categoryDialog = page.getByRole('dialog', { name: 'Create Category' });
    await categoryDialog.getByRole('button', { name: 'Create' }).click();
    await categoryDialog.getByRole('alert').filter({ hasText: 'Enter a name.' }).waitFor();
    await categoryDialog.getByLabel('Category name').fill('Projects');
    await categoryDialog.getByRole('button', { name: 'Create' }).click();
    await list.getByRole('region', { name: 'Projects', exact: true }).getByText('No channels in this category.').waitFor();

    // A channel straight into it.
    await page.getByRole('button', { name: 'Server menu' }).click();
    await page.getByRole('menuitem', { name: 'Create Channel' }).click();
    const channelDialog = page.getByRole('dialog', { name: 'Create Channel' });
    await channelDialog.getByLabel('Channel name').fill('plans');
    await channelDialog.getByLabel('Channel type').selectOption({ label: 'Forum' });
    await channelDialog.getByLabel('Category', { exact: true }).selectOption({ label: 'Projects' });
    await channelDialog.getByRole('button', { name: 'Create' }).click();
    await waitForNames(page, 'Projects', ['plans']);

    // Another channel moved in from its menu (right click), then moved up from the keyboard.
    await channel('random').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Move to Projects' }).click();
    await waitForNames(page, 'Projects', ['random', 'plans']);
    await waitForNames(page, 'Text Channels', ['general', 'announcements', 'ideas']);
    await channel('plans').focus();
    await page.keyboard.press('Shift+F10');
    await page.getByRole('menu', { name: 'Channel options' }).waitFor();
    await page.screenshot({ path: artifactPath('channels-menu-1280x800.png') });
    await page.getByRole('menuitem', { name: 'Move up' }).click();
    await waitForNames(page, 'Projects', ['plans', 'random']);

    // A muted channel is dimmed; mute is the user's own setting, kept by the realm.
    await channel('announcements').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Mute Channel' }).click();
    await list.locator('button[data-muted="true"]').filter({ hasText: /^announcements$/ }).waitFor();

    // The arrangement is the realm's: a reload shows the same.
    await page.reload();
    await waitForNames(page, 'Projects', ['plans', 'random']);
    await list.locator('button[data-muted="true"]').filter({ hasText: /^announcements$/ }).waitFor();
    await shootLooks(page, 'channels-sidebar-1280x800', { sizes: null, settleMs: 200 });
    await page.setViewportSize({ width: 800, height: 600 });
    await shootLooks(page, 'channels-sidebar-800x600', { sizes: null, settleMs: 200 });
    await page.setViewportSize({ width: 1280, height: 800 });

    // Deleting the open channel opens the first channel left and remembers it for the realm.
    await channel('plans').click();
    await openChannel(list, 'plans').waitFor();
    await channel('plans').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Delete Channel' }).click();
    const deleteDialog = page.getByRole('alertdialog', { name: 'Delete Channel' });
    await deleteDialog.getByText('Delete #plans?').waitFor();
    await deleteDialog.getByRole('button', { name: 'Delete' }).click();
    await channel('plans').waitFor({ state: 'detached' });
    await openChannel(list, 'general').waitFor();
    const lastChannels = JSON.parse(await page.evaluate(() => localStorage.getItem('wrenhold_last_channels')));
    assert.equal(lastChannels[harness.realm.realmUrl], '1');

    // Folding a category hides its channels; the category goes, its channel stays.
    await list.getByRole('button', { name: 'Projects', exact: true }).click();
    await channel('random').waitFor({ state: 'detached' });
    await list.getByRole('button', { name: 'Projects', exact: true }).click();
    await list.getByRole('region', { name: 'Projects', exact: true }).getByRole('button', { name: 'Category options' }).click();
    await page.getByRole('menuitem', { name: 'Delete Category' }).click();
    await page.getByRole('alertdialog', { name: 'Delete Category' }).getByRole('button', { name: 'Delete' }).click();
    await list.getByRole('region', { name: 'Projects', exact: true }).waitFor({ state: 'detached' });
    await waitForNames(page, 'Channels', ['random']);

    // Edited and duplicated from the menu.
    await channel('random').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Edit Channel' }).click();
    const editDialog = page.getByRole('dialog', { name: 'Edit Channel' });
    await editDialog.getByLabel('Channel name').fill('off-topic');
    await editDialog.getByRole('button', { name: 'Save' }).click();
    await waitForNames(page, 'Channels', ['off-topic']);
    await channel('off-topic').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Duplicate Channel' }).click();
    await waitForNames(page, 'Channels', ['off-topic', 'off-topic']);
    assert.deepEqual(errors, []);
  });
});
