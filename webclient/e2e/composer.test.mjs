// The composer against the local server: a signed-in user types, attaches, schedules and runs a
// bot command in the browser while a second member, a plain socket on the realm, receives.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS, TEST_OPTIONS } from './harness.mjs';
import { shootLooks } from './screens.mjs';
import { openSignInHarness } from './signinHarness.mjs';
import { connectMember, nextEvent, realmApi } from './realmMember.mjs';

// A 2x2 PNG: enough for the realm to take it as an image and for the list to show it.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGP4z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==',
  'base64',
);
const nextMessage = (socket, match, what) => nextEvent(socket, 'message:new', match, what);

describe('message composer', () => {
  let harness;
  let page;
  let errors;
  let other;
  before(async () => {
    harness = await openSignInHarness();
    const realmUrl = harness.realm.realmUrl;
    const member = await realmApi(realmUrl, 'POST', '/api/auth/register', { body: { username: 'second_member', password: 'secret-pass' } });
    other = await connectMember(realmUrl, member.token);

    ({ page, errors } = await harness.newPage());
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill(realmUrl);
    await page.getByRole('button', { name: 'Connect' }).click();
    await page.getByRole('tab', { name: 'Register' }).click();
    await page.getByLabel('Username').fill('composer_user');
    await page.getByLabel('Password', { exact: true }).fill('secret-pass');
    await page.getByLabel('Confirm password').fill('secret-pass');
    await page.getByRole('button', { name: 'Create account' }).click();
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).click();
    await page.getByRole('textbox', { name: 'Message #general' }).waitFor();
  }, HOOK_OPTIONS);
  after(async () => {
    other?.close();
    await harness?.close();
  }, HOOK_OPTIONS);

  const field = () => page.getByRole('textbox', { name: 'Message #general' });

  it('sends typed text with Enter, keeps Shift+Enter as a new line, and the other member sees the typing and receives it', TEST_OPTIONS, async () => {
    const received = nextMessage(other, (message) => message.content.startsWith('hello from the composer'), 'the typed message');
    const typingStarted = nextEvent(other, 'typing:update', (update) => update.username === 'composer_user' && update.typing, 'the typing start');
    const typingStopped = nextEvent(other, 'typing:update', (update) => update.username === 'composer_user' && !update.typing, 'the typing stop');
    await field().click();
    await page.keyboard.type('hello from the composer');
    await typingStarted;
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('second line');
    await page.keyboard.press('Enter');
    const message = await received;
    await typingStopped;
    assert.equal(message.content, 'hello from the composer\nsecond line');
    assert.equal(message.username, 'composer_user');
    assert.equal(await field().inputValue(), '');
  });

  it('uploads an image and a text file, shows progress and readiness, and sends both after the content check', TEST_OPTIONS, async () => {
    // A slow line keeps a larger upload running long enough to be seen and to hold the message.
    const network = await page.context().newCDPSession(page);
    await network.send('Network.enable');
    await network.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: -1, uploadThroughput: 128 * 1024 });
    await page.locator('input[type=file]').setInputFiles([
      { name: 'pixel.png', mimeType: 'image/png', buffer: PNG },
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('composer notes\n') },
      { name: 'large.bin', mimeType: 'application/octet-stream', buffer: Buffer.alloc(1024 * 1024, 7) },
    ]);
    await page.getByRole('button', { name: 'Remove pixel.png' }).waitFor();
    await page.getByRole('button', { name: 'Remove notes.txt' }).waitFor();
    await page.getByRole('listitem').filter({ hasText: 'large.bin' }).getByText(/^([1-9]|[1-9][0-9])%$/).waitFor();
    await page.getByText('Ready').nth(1).waitFor();
    await field().fill('two files');
    await shootLooks(page, 'composer-uploads');
    await field().press('Enter');
    assert.equal(await page.getByRole('dialog').count(), 0, 'nothing goes while an upload runs');
    assert.equal(await field().inputValue(), 'two files');
    await page.getByRole('button', { name: 'Remove large.bin' }).click();
    await network.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    const received = nextMessage(other, (message) => message.content === 'two files', 'the message with attachments');
    await field().press('Enter');
    const check = page.getByRole('dialog', { name: 'NSFW Media Check' });
    await check.getByText('pixel.png').waitFor();
    await shootLooks(page, 'composer-nsfw-check');
    await check.getByRole('button', { name: 'Next attachment' }).click();
    await check.getByText('notes.txt').waitFor();
    await check.getByRole('button', { name: 'No NSFW, Send' }).click();
    const message = await received;
    assert.deepEqual(
      message.attachments.map((attachment) => attachment.mime),
      ['image/png', 'text/plain'],
    );
    assert.equal(await page.getByRole('button', { name: 'Remove pixel.png' }).count(), 0);
  });

  it('opens the schedule dialog for "@schedule" and refuses a time in the past', TEST_OPTIONS, async () => {
    await field().fill('@schedule see you later');
    await field().press('Escape');
    await field().press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Schedule Message' });
    await dialog.getByText('Choose when to send this message. It will only be visible to you until then.').waitFor();
    await dialog.getByLabel('Send at').fill('2020-01-01T10:00');
    await dialog.getByRole('alert').filter({ hasText: 'Time must be at least 1 minute in the future' }).waitFor();
    assert.equal(await dialog.getByRole('button', { name: 'Schedule' }).isDisabled(), true);
    await shootLooks(page, 'composer-schedule');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await field().inputValue(), '@schedule see you later');
    await field().fill('');
  });

  it('runs the echo bot\'s slash command after consent and shows its reply', TEST_OPTIONS, async () => {
    await field().fill('/ec');
    await page.getByRole('listbox', { name: 'Suggestions' }).getByRole('option', { name: /\/echo/ }).waitFor();
    await field().press('Tab');
    assert.equal(await field().inputValue(), '/echo ');
    await page.keyboard.type('repeat after me');
    await page.keyboard.press('Enter');
    const consent = page.getByRole('dialog', { name: 'Echo' });
    await consent.getByText('Echo wants permission to interact with you').waitFor();
    await consent.getByRole('button', { name: 'Allow' }).click();
    const replies = page.getByRole('list', { name: 'Replies only you can see' });
    await replies.getByText('repeat after me').waitFor();
    assert.equal(await field().inputValue(), '');
    await shootLooks(page, 'composer-bot-reply');
    assert.deepEqual(errors, []);
  });
});
