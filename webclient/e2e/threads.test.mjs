// Threads and forum posts against the local server: the owner writes a forum post with a cover
// image through "New Post" and finds it listed and opened beside the forum; a message sent by
// another client over the realm socket gets a thread through its "Create thread" action, which
// opens in the thread panel. Screens of the forum and the panel go to test-artifacts.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS, TEST_OPTIONS } from './harness.mjs';
import { connectMember, realmApi } from './realmMember.mjs';
import { openSignInHarness, signInAsOwner as signInAsRealmOwner } from './signinHarness.mjs';

const REQUEST_TIMEOUT_MS = 10_000;
const FORUM = 'meetups';
/** A one-pixel PNG, enough for a cover image. */
const PIXEL_PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

describe('threads and forum posts', () => {
  let harness;
  let owner;
  let socket;

  before(async () => {
    harness = await openSignInHarness();
    const { realmUrl, adminPassword } = harness.realm;
    owner = await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: adminPassword } });
    // A forum of the test's own, whatever forums the seeded realm has: the owner makes it as the channel settings would.
    await realmApi(realmUrl, 'POST', '/api/channels', { token: owner.token, body: { name: FORUM, type: 'forum' } });
    socket = await connectMember(realmUrl, owner.token);
  }, HOOK_OPTIONS);
  after(async () => {
    socket?.close();
    await harness?.close();
  }, HOOK_OPTIONS);

  async function signInAsOwner() {
    const { page, errors } = await harness.newPage();
    await signInAsRealmOwner(harness, page);
    return { page, errors, channels: page.getByRole('navigation', { name: 'Channels' }) };
  }

  it('lists the posts and threads another window starts, as they start', TEST_OPTIONS, async () => {
    const { realmUrl } = harness.realm;
    const channelsOnRealm = await realmApi(realmUrl, 'GET', '/api/channels', { token: owner.token });
    const idOf = (name) => channelsOnRealm.find((channel) => channel.name === name).id;
    const { page, errors, channels } = await signInAsOwner();

    await channels.getByRole('button', { name: FORUM, exact: true }).click();
    await page.getByRole('button', { name: 'New Post' }).waitFor();
    await realmApi(realmUrl, 'POST', '/api/threads', { token: owner.token, body: { channelId: idOf(FORUM), name: 'Started in another window' } });
    await page.getByRole('list', { name: 'Posts' }).getByRole('button', { name: 'Started in another window' }).waitFor();

    // The menu has asked for the channel's threads already; what it shows next came over the socket.
    await channels.getByRole('button', { name: 'random', exact: true }).click();
    const threadsButton = page.getByRole('button', { name: 'Threads', exact: true });
    await threadsButton.click();
    await page.getByRole('menuitem', { name: 'No threads yet' }).waitFor();
    await page.keyboard.press('Escape');
    const sent = await socket.timeout(REQUEST_TIMEOUT_MS).emitWithAck('message:send', { channelId: idOf('random'), content: 'Lunch at noon?', attachments: [] });
    assert.equal(sent.ok, true, JSON.stringify(sent));
    await realmApi(realmUrl, 'POST', '/api/threads', { token: owner.token, body: { channelId: idOf('random'), messageId: sent.message.id, name: 'Lunch plans' } });

    await threadsButton.click();
    await page.getByRole('menuitemradio', { name: 'Lunch plans' }).press('Enter');
    const panel = page.getByRole('complementary', { name: 'Thread' });
    await panel.getByRole('heading', { name: 'Lunch plans' }).waitFor();
    assert.deepEqual(errors, []);
  });

  it('writes a forum post with a cover image, lists it and opens it beside the forum', TEST_OPTIONS, async () => {
    const { page, errors, channels } = await signInAsOwner();
    await channels.getByRole('button', { name: FORUM, exact: true }).click();
    await page.getByRole('button', { name: 'New Post' }).click();

    const dialog = page.getByRole('dialog', { name: 'New Post' });
    await dialog.getByRole('textbox', { name: 'Title' }).fill('Poster for the spring meetup');
    await dialog.getByRole('textbox', { name: 'Text' }).fill('Two drafts so far, vote in the replies.');
    await dialog.getByLabel('Cover image').setInputFiles({ name: 'cover.png', mimeType: 'image/png', buffer: PIXEL_PNG });
    await dialog.getByRole('button', { name: 'Post' }).click();
    await dialog.waitFor({ state: 'detached' });

    const posts = page.getByRole('list', { name: 'Posts' });
    const card = posts.getByRole('article').filter({ hasText: 'Poster for the spring meetup' });
    await card.waitFor();
    await card.getByText('by Admin').waitFor();
    const cover = await card.locator('img').getAttribute('src');
    assert.match(cover, new RegExp(`^${harness.realm.realmUrl}/uploads/`));
    await page.screenshot({ path: artifactPath('threads-forum-1280x800.png') });

    // What the realm keeps: the post as a thread on its opening message.
    const forum = (await realmApi(harness.realm.realmUrl, 'GET', '/api/channels', { token: owner.token })).find((channel) => channel.name === FORUM);
    const listed = await realmApi(harness.realm.realmUrl, 'GET', `/api/threads/forum?channelId=${forum.id}&archived=1`, { token: owner.token });
    const kept = listed.find((post) => post.name === 'Poster for the spring meetup');
    assert.ok(kept?.parent_message_id, 'the post stands on its opening message');

    // A click on the cover opens the post, as anywhere else on the card.
    await card.click({ position: { x: 40, y: 40 } });
    const panel = page.getByRole('complementary', { name: 'Thread' });
    await panel.getByRole('heading', { name: 'Poster for the spring meetup' }).waitFor();
    await panel.getByText('Two drafts so far, vote in the replies.').waitFor();
    await page.screenshot({ path: artifactPath('threads-forum-post-open-1280x800.png') });
    await panel.getByRole('button', { name: 'Close thread' }).click();
    await panel.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  });

  it('starts a thread on a message sent over the realm socket, opens it in the thread panel and answers in it', TEST_OPTIONS, async () => {
    const general = (await realmApi(harness.realm.realmUrl, 'GET', '/api/channels', { token: owner.token })).find((channel) => channel.name === 'general');
    const sent = await socket.timeout(REQUEST_TIMEOUT_MS).emitWithAck('message:send', { channelId: general.id, content: 'Shall we ship on Friday?\nChecklist below.', attachments: [] });
    assert.equal(sent.ok, true, JSON.stringify(sent));

    const { page, errors, channels } = await signInAsOwner();
    await channels.getByRole('button', { name: 'general', exact: true }).click();
    const message = page.getByRole('log', { name: 'Messages' }).getByRole('article').filter({ hasText: 'Shall we ship on Friday?' });
    await message.hover();
    await message.getByRole('button', { name: 'Create thread', exact: true }).click();

    const dialog = page.getByRole('dialog', { name: 'Create Thread' });
    const name = dialog.getByRole('textbox', { name: 'Thread name' });
    assert.equal(await name.inputValue(), 'Shall we ship on Friday?');
    await name.fill('Friday release');
    await name.press('Enter');
    await dialog.waitFor({ state: 'detached' });

    const panel = page.getByRole('complementary', { name: 'Thread' });
    await panel.getByRole('heading', { name: 'Friday release' }).waitFor();
    const reply = panel.getByRole('textbox', { name: 'Message thread Friday release', exact: true });
    await reply.fill('Checklist is done.');
    await reply.press('Enter');
    await panel.getByRole('log', { name: 'Messages' }).getByRole('article').filter({ hasText: 'Checklist is done.' }).waitFor();
    await page.screenshot({ path: artifactPath('threads-panel-1280x800.png') });

    const threads = await realmApi(harness.realm.realmUrl, 'GET', `/api/threads?channelId=${general.id}`, { token: owner.token });
    assert.deepEqual(threads.map((thread) => [thread.name, thread.parent_message_id]), [['Friday release', sent.message.id]]);

    // Closed, the thread stays one menu away.
    await panel.getByRole('button', { name: 'Close thread' }).click();
    await panel.waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Threads', exact: true }).click();
    await page.getByRole('menuitemradio', { name: 'Friday release' }).click();
    await panel.getByRole('heading', { name: 'Friday release' }).waitFor();
    assert.deepEqual(errors, []);
  });
});
