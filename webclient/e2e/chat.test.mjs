// Two members on one local realm, each in a browser context of their own: what one does to a
// message the other sees live; typing shows and clears; a thread is opened and answered; an image
// is uploaded and shown; a reload keeps the history; a realm restarted mid-session brings the
// connection bar and then the live chat back. The tests build on each other, in order.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS, loadedImageWidth } from './harness.mjs';
import {
  composer, gone, LIVE_TIMEOUT_MS, messageAction, messageList, messageWith, openChannel, openChatHarness, PIXEL_PNG,
  RECONNECT_TIMEOUT_MS, sendMessage, threadPanel, typingStatus,
} from './chatHarness.mjs';

async function closeThread(page) {
  if ((await threadPanel(page).count()) === 0) return;
  await threadPanel(page).getByRole('button', { name: 'Close thread' }).click();
  await gone(threadPanel(page));
}

const ALICE = 'alice_chat';
const BOB = 'bob_chat';
const GENERAL = 'Message #general';
const live = { timeout: LIVE_TIMEOUT_MS };
const TEST_OPTIONS = { timeout: 20_000 };
const RESTART_TEST_OPTIONS = { timeout: 2 * RECONNECT_TIMEOUT_MS + 10_000 };
// The whole file, sign-ins and restart included, ends within this even when every step is slow.
const SUITE_OPTIONS = { timeout: 170_000 };

describe('two members chatting live', SUITE_OPTIONS, () => {
  let chat;
  let alice;
  let bob;

  before(async () => {
    chat = await openChatHarness([ALICE, BOB]);
    alice = await chat.signIn(ALICE);
    bob = await chat.signIn(BOB);
    await openChannel(alice.page, 'general');
    await openChannel(bob.page, 'general');
  }, HOOK_OPTIONS);
  after(() => chat?.close(), HOOK_OPTIONS);

  it('a message sent by one appears live for the other, with its author', TEST_OPTIONS, async () => {
    await sendMessage(alice.page, GENERAL, 'Hello from Alice');
    const atBob = messageWith(messageList(bob.page), 'Hello from Alice');
    await atBob.waitFor(live);
    assert.match(await atBob.innerText(), new RegExp(ALICE));
    assert.equal(await composer(alice.page, GENERAL).inputValue(), '', 'the composer is emptied once sent');
  });

  it('an edit reaches the other member with its mark', TEST_OPTIONS, async () => {
    await messageAction(messageWith(messageList(alice.page), 'Hello from Alice'), 'Edit message');
    const editor = alice.page.getByRole('textbox', { name: 'Edit message' });
    await editor.fill('Hello again from Alice');
    await editor.press('Enter');
    const atBob = messageWith(messageList(bob.page), 'Hello again from Alice');
    await atBob.waitFor(live);
    await atBob.getByText('(edited)').waitFor(live);
  });

  it('a reaction shows its count to both, pressed only for the one who reacted', TEST_OPTIONS, async () => {
    const atAlice = messageWith(messageList(alice.page), 'Hello again from Alice');
    await messageAction(atAlice, 'Add reaction');
    await alice.page.getByRole('button', { name: '👍', exact: true }).click();
    const chipAtBob = messageWith(messageList(bob.page), 'Hello again from Alice').getByRole('button', { name: '👍 1' });
    await chipAtBob.waitFor(live);
    assert.equal(await chipAtBob.getAttribute('aria-pressed'), 'false');
    assert.equal(await atAlice.getByRole('button', { name: '👍 1' }).getAttribute('aria-pressed'), 'true');

    await chipAtBob.click();
    await messageWith(messageList(alice.page), 'Hello again from Alice').getByRole('button', { name: '👍 2' }).waitFor(live);
  });

  it('typing shows for the other member and clears when the typist stops', TEST_OPTIONS, async () => {
    const box = composer(alice.page, GENERAL);
    await box.pressSequentially('still thinking', { delay: 20 });
    const status = typingStatus(bob.page);
    await status.waitFor(live);
    assert.equal((await status.innerText()).trim(), `${ALICE} is typing...`);
    await box.fill('');
    await gone(status);
    assert.equal(await typingStatus(alice.page).count(), 0, 'nobody is shown their own typing');
  });

  it('a deletion is confirmed and removes the message for both', TEST_OPTIONS, async () => {
    await sendMessage(alice.page, GENERAL, 'A message to take back');
    const atBob = messageWith(messageList(bob.page), 'A message to take back');
    await atBob.waitFor(live);
    await messageAction(messageWith(messageList(alice.page), 'A message to take back'), 'Delete message');
    const dialog = alice.page.getByRole('dialog', { name: 'Delete Message' });
    await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
    await gone(atBob);
    await gone(messageWith(messageList(alice.page), 'A message to take back'));
  });

  it('a thread started on a message is opened and answered by the other member', TEST_OPTIONS, async () => {
    await sendMessage(alice.page, GENERAL, 'Who is coming on Friday?');
    await messageAction(messageWith(messageList(alice.page), 'Who is coming on Friday?'), 'Create thread');
    const dialog = alice.page.getByRole('dialog', { name: 'Create Thread' });
    await dialog.getByRole('textbox', { name: 'Thread name' }).fill('Friday');
    await dialog.getByRole('button', { name: 'Create', exact: true }).click();
    await threadPanel(alice.page).getByRole('heading', { name: 'Friday' }).waitFor(live);
    await sendMessage(threadPanel(alice.page), 'Message thread Friday', 'I am');

    await messageWith(messageList(bob.page), 'Who is coming on Friday?').getByRole('button', { name: 'Open thread Friday' }).click();
    const panelAtBob = threadPanel(bob.page);
    await messageWith(panelAtBob, 'I am').waitFor(live);
    await sendMessage(panelAtBob, 'Message thread Friday', 'Me too');
    await messageWith(threadPanel(alice.page), 'Me too').waitFor(live);
    // The channel's own list is the one in the main area; the panel holds the thread's.
    assert.equal(await messageWith(bob.page.getByRole('main').getByRole('log', { name: 'Messages' }), 'Me too').count(), 0, 'thread answers stay out of the channel');
    await closeThread(bob.page);
    await closeThread(alice.page);
  });

  it('an uploaded image is sent and shown to the other member', TEST_OPTIONS, async () => {
    // The channel's own composer is the only one on screen once no thread is open.
    await closeThread(alice.page);
    await alice.page.locator('input[type="file"]').first().setInputFiles({ name: 'pixel.png', mimeType: 'image/png', buffer: PIXEL_PNG });
    await alice.page.getByRole('button', { name: 'Remove pixel.png' }).waitFor(live);
    await composer(alice.page, GENERAL).fill('A picture');
    await alice.page.getByRole('button', { name: 'Send', exact: true }).click();
    // Attachments pass the content check first; this one has nothing to mark.
    await alice.page.getByRole('dialog', { name: 'NSFW Media Check' }).getByRole('button', { name: 'No NSFW, Send' }).click();
    const image = messageWith(messageList(bob.page), 'A picture').getByRole('img', { name: 'pixel.png' });
    await image.waitFor(live);
    assert.equal(await loadedImageWidth(image), 1, 'the image itself loads');
  });

  it('a reload keeps the history', TEST_OPTIONS, async () => {
    await bob.page.reload();
    await messageList(bob.page).waitFor();
    for (const text of ['Hello again from Alice', 'Who is coming on Friday?', 'A picture']) await messageWith(messageList(bob.page), text).waitFor(live);
    assert.equal(await messageWith(messageList(bob.page), 'A message to take back').count(), 0, 'a deleted message stays deleted');
  });

  it('a realm restarted mid-session shows the connection bar, then the chat is live again', RESTART_TEST_OPTIONS, async () => {
    const bar = (page) => page.getByText(/^(Reconnecting\.\.\.|Disconnected|Realm is restarting\.\.\. .*)$/);
    const restarted = chat.harness.restartRealm();
    await bar(bob.page).first().waitFor({ timeout: RECONNECT_TIMEOUT_MS });
    await restarted;
    await gone(bar(bob.page).first(), RECONNECT_TIMEOUT_MS);
    await gone(bar(alice.page).first(), RECONNECT_TIMEOUT_MS);

    await sendMessage(alice.page, GENERAL, 'Back after the restart');
    await messageWith(messageList(bob.page), 'Back after the restart').waitFor(live);
    assert.deepEqual([...alice.errors, ...bob.errors], []);
  });
});
