// The message list against the local server: history seeded by other members over their own
// realm sockets, paging back through it, the actions on one's own message, and what another
// member's socket sees of them. Screens at two window sizes, dark and light.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS, TEST_OPTIONS } from './harness.mjs';
import { connectMember, nextEvent, realmApi } from './realmMember.mjs';
import { openSignInHarness } from './signinHarness.mjs';

// The checks that need the client's own realm socket (events arriving live, edits and
// reactions going out) run once the session opens that socket.
const APP_JOINS_REALM_SOCKET = true;
const LIVE_SKIP = APP_JOINS_REALM_SOCKET ? false : 'the client does not open its realm socket yet';

const PASSWORD = 'secret-pass';
const HISTORY_SIZE = 120;
const EVENT_DEADLINE_MS = 10_000;
const number = (index) => String(index).padStart(3, '0');

async function register(realmUrl, username) {
  const answer = await realmApi(realmUrl, 'POST', '/api/auth/register', { body: { username, password: PASSWORD } });
  return { username, token: answer.token, id: answer.user.id };
}

const sockets = new Set();

/** A member's realm socket, closed with the others at the end. */
async function connect(realmUrl, token) {
  const socket = await connectMember(realmUrl, token);
  sockets.add(socket);
  return socket;
}

function ask(socket, event, payload) {
  return socket.timeout(EVENT_DEADLINE_MS).emitWithAck(event, payload);
}

async function send(socket, channelId, content) {
  const answer = await ask(socket, 'message:send', {
    channelId, content, attachments: [], threadId: null, replyToId: null, forwardFromId: null,
    nsfwTags: [], voice_expires_at: null, scheduled_at: null, client_nonce: null,
  });
  if (!answer.ok) throw new Error(`message:send refused: ${answer.error}`);
  return answer.message;
}

/** Numbers of the seeded history messages drawn now, top to bottom. */
const drawnNumbers = (page) =>
  page.getByRole('log', { name: 'Messages' }).evaluate((log) =>
    [...log.querySelectorAll('article')].map((article) => /history (\d{3})/.exec(article.textContent)?.[1]).filter(Boolean).map(Number),
  );

describe('message list', () => {
  let harness;
  let reader;
  let writer;
  let writerSocket;
  let general;
  let random;

  before(async () => {
    harness = await openSignInHarness();
    const { realmUrl } = harness.realm;
    reader = await register(realmUrl, 'wren_reader');
    writer = await register(realmUrl, 'bob_writer');
    const channels = await realmApi(realmUrl, 'GET', '/api/channels', { token: reader.token });
    general = channels.find((channel) => channel.name === 'general');
    random = channels.find((channel) => channel.name === 'random');

    // A member may send a burst of 30 at once: four members write the long history, in turn,
    // each send answered before the next so that ids follow the numbers.
    const historians = await Promise.all([1, 2, 3, 4].map((n) => register(realmUrl, `historian_${n}`)));
    const historySockets = await Promise.all(historians.map((member) => connect(realmUrl, member.token)));
    for (let index = 1; index <= HISTORY_SIZE; index += 1) {
      await send(historySockets[index % historySockets.length], random.id, `history ${number(index)}`);
    }

    writerSocket = await connect(realmUrl, writer.token);
    const readerSocket = await connect(realmUrl, reader.token);
    await send(writerSocket, general.id, 'A line from bob\nand a second line <b>not bold</b>');
    await send(readerSocket, general.id, 'my seeded message');
    readerSocket.close();
    await ask(writerSocket, 'channel:join', general.id);
  }, { timeout: HOOK_OPTIONS.timeout * 2 });

  after(async () => {
    for (const socket of sockets) socket.close();
    await harness?.close();
  }, HOOK_OPTIONS);

  async function signIn(page) {
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill(harness.realm.realmUrl);
    await page.getByRole('button', { name: 'Connect' }).click();
    await page.getByLabel('Username').fill(reader.username);
    await page.getByLabel('Password', { exact: true }).fill(PASSWORD);
    await page.getByRole('button', { name: 'Log In' }).click();
    await page.getByRole('navigation', { name: 'Channels' }).waitFor();
  }

  it('shows the channel\'s history as plain text with its authors, and offers only the allowed actions', TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await signIn(page);
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).click();
    const log = page.getByRole('log', { name: 'Messages' });
    const bobs = log.getByRole('article').filter({ hasText: 'A line from bob' });
    const mine = log.getByRole('article').filter({ hasText: 'my seeded message' });
    await bobs.waitFor();
    await page.getByRole('heading', { name: 'Welcome to #general' }).waitFor();

    // Markup in a message is text: no element is made of it, and the line break stays.
    assert.equal(await bobs.locator('b').count(), 0);
    assert.match(await bobs.innerText(), /A line from bob\nand a second line <b>not bold<\/b>/);
    assert.match(await bobs.innerText(), /bob_writer/);

    await mine.hover();
    for (const name of ['Reply', 'Add reaction', 'Edit message', 'Delete message', 'Create thread']) {
      await mine.getByRole('button', { name, exact: true }).waitFor();
    }
    // Someone else's message: no editing, and deleting it needs the right to manage messages.
    await bobs.hover();
    await bobs.getByRole('button', { name: 'Reply', exact: true }).waitFor();
    assert.equal(await bobs.getByRole('button', { name: 'Edit message' }).count(), 0);
    assert.equal(await bobs.getByRole('button', { name: 'Delete message' }).count(), 0);

    // The actions are reached from the keyboard too.
    await mine.getByRole('button', { name: 'Reply', exact: true }).focus();
    assert.equal(await mine.getByRole('toolbar').evaluate((bar) => getComputedStyle(bar).opacity), '1');

    await mine.getByRole('button', { name: 'Edit message', exact: true }).click();
    const editor = log.getByRole('textbox', { name: 'Edit message' });
    assert.equal(await editor.inputValue(), 'my seeded message');
    await editor.press('Escape');
    await mine.getByText('my seeded message').waitFor();
    assert.equal(await editor.count(), 0);

    await mine.hover();
    await mine.getByRole('button', { name: 'Delete message', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Delete Message' });
    await dialog.getByRole('button', { name: 'Delete', exact: true }).waitFor();
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
    await mine.waitFor();

    await page.mouse.move(0, 0);
    await page.screenshot({ path: artifactPath('messages-general-1280x800-dark.png') });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'angel-wren'));
    await page.screenshot({ path: artifactPath('messages-general-1280x800-light.png') });
    assert.deepEqual(errors, []);
  });

  it(`pages back through ${HISTORY_SIZE} messages in order, keeping the reader's place`, TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage({ width: 800, height: 600 });
    await signIn(page);
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'random' }).click();
    const log = page.getByRole('log', { name: 'Messages' });
    await log.getByRole('article').filter({ hasText: `history ${number(HISTORY_SIZE)}` }).waitFor();
    await page.waitForFunction(() => document.querySelector('[role="log"]')?.getAttribute('aria-busy') === 'false');
    // The newest page only, shown from its end.
    const first = await drawnNumbers(page);
    assert.equal(first[first.length - 1], HISTORY_SIZE);
    assert.ok(first.every((n) => n > HISTORY_SIZE - 50), `only the newest page is loaded: ${first}`);
    await page.screenshot({ path: artifactPath('messages-history-800x600-dark.png') });

    // Older pages are held back at the network until the row at the top of the view is noted;
    // once the page is in, that row is still where it was.
    let requested = () => {};
    let release = () => {};
    await page.route(/\/api\/messages\/\d+\?.*before=/, async (route) => {
      const released = new Promise((resolve) => (release = resolve));
      requested();
      await released;
      await route.continue();
    });
    const topRow = () =>
      log.evaluate(async (element) => {
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const box = element.getBoundingClientRect();
        const top = [...element.querySelectorAll('article')].find((article) => article.getBoundingClientRect().bottom > box.top);
        return top ? { text: top.textContent, y: top.getBoundingClientRect().top } : null;
      });
    const start = page.getByRole('heading', { name: 'Welcome to #random' });
    let pagesLoaded = 0;
    for (;;) {
      let wasAsked = false;
      void new Promise((resolve) => (requested = resolve)).then(() => (wasAsked = true));
      // The wheel, as a reader scrolls: up until the list asks for an older page, or shows
      // the start of the channel.
      await log.hover();
      for (let turn = 0; turn < 40 && !wasAsked && !(await start.isVisible()); turn += 1) await page.mouse.wheel(0, -800);
      if (!wasAsked) break;
      const before = await topRow();
      release();
      pagesLoaded += 1;
      await page.waitForFunction(() => document.querySelector('[role="log"]')?.getAttribute('aria-busy') === 'false');
      const after = await log.evaluate(async (element, text) => {
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const same = [...element.querySelectorAll('article')].find((article) => article.textContent === text);
        return same ? same.getBoundingClientRect().top : null;
      }, before.text);
      assert.ok(after !== null && Math.abs(after - before.y) < 4, `row "${before.text}" moved from ${before.y} to ${after}`);
    }
    await start.waitFor();
    assert.equal(pagesLoaded, 2);
    await page.unroute(/\/api\/messages\/\d+\?.*before=/);

    // Down again from the start: every message once, in order.
    const seen = [];
    await log.evaluate((element) => (element.scrollTop = 0));
    for (;;) {
      await page.waitForTimeout(50);
      const drawn = await drawnNumbers(page);
      assert.deepEqual(drawn, [...drawn].sort((a, b) => a - b), `drawn out of order: ${drawn}`);
      for (const n of drawn) if (!seen.includes(n)) seen.push(n);
      const atEnd = await log.evaluate((element) => {
        const end = element.scrollTop + element.clientHeight >= element.scrollHeight - 1;
        element.scrollTop += element.clientHeight / 2;
        return end;
      });
      if (atEnd) break;
    }
    assert.deepEqual(seen, Array.from({ length: HISTORY_SIZE }, (_, i) => i + 1));
    // Never more than a screenful or two of rows in the page, however long the history.
    assert.ok((await drawnNumbers(page)).length < 40);

    // Back in the channel after another one, the loaded history opens at its newest message.
    await log.evaluate((element) => (element.scrollTop = 0));
    const channels = page.getByRole('navigation', { name: 'Channels' });
    await channels.getByRole('button', { name: 'general' }).click();
    await log.getByRole('article').filter({ hasText: 'A line from bob' }).waitFor();
    await channels.getByRole('button', { name: 'random' }).click();
    await page.waitForFunction(() => {
      const element = document.querySelector('[role="log"]');
      return element && element.scrollHeight - element.scrollTop - element.clientHeight < 2 && /history 120/.test(element.textContent);
    });

    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'angel-wren'));
    await page.screenshot({ path: artifactPath('messages-history-800x600-light.png') });
    assert.deepEqual(errors, []);
  });

  it('shows another member\'s message and typing live; edits, reacts to and deletes one\'s own message for everyone', { ...TEST_OPTIONS, skip: LIVE_SKIP }, async () => {
    const { page, errors } = await harness.newPage();
    await signIn(page);
    await page.getByRole('navigation', { name: 'Channels' }).getByRole('button', { name: 'general' }).click();
    const log = page.getByRole('log', { name: 'Messages' });
    const mine = log.getByRole('article').filter({ hasText: 'my seeded message' });
    await mine.waitFor();

    await send(writerSocket, general.id, 'bob says hello live');
    await log.getByRole('article').filter({ hasText: 'bob says hello live' }).waitFor();
    await ask(writerSocket, 'typing:start', { channelId: general.id });
    await page.getByRole('status').filter({ hasText: 'bob_writer is typing...' }).waitFor();

    const edited = nextEvent(writerSocket, 'message:edited', (update) => update.content === 'my edited message');
    await mine.hover();
    await mine.getByRole('button', { name: 'Edit message', exact: true }).click();
    // While it is edited, the message's text is the editor's value.
    const editor = log.getByRole('textbox', { name: 'Edit message' });
    await editor.fill('my edited message');
    await editor.press('Enter');
    await edited;
    const changed = log.getByRole('article').filter({ hasText: 'my edited message' });
    await changed.getByText('(edited)').waitFor();

    const reacted = nextEvent(writerSocket, 'message:reaction:update', (update) => update.reactions.some((r) => r.emoji === '👍'));
    await changed.hover();
    await changed.getByRole('button', { name: 'Add reaction' }).click();
    await changed.getByRole('button', { name: '👍', exact: true }).click();
    assert.deepEqual((await reacted).reactions, [{ emoji: '👍', users: [reader.id], count: 1 }]);
    const chip = changed.getByRole('button', { name: '👍 1' });
    await page.waitForFunction(() => document.querySelector('[aria-label="👍 1"]')?.getAttribute('aria-pressed') === 'true');
    await page.screenshot({ path: artifactPath('messages-live-1280x800-dark.png') });
    await chip.waitFor();

    const deleted = nextEvent(writerSocket, 'message:deleted');
    await changed.hover();
    await changed.getByRole('button', { name: 'Delete message', exact: true }).click();
    await page.getByRole('dialog', { name: 'Delete Message' }).getByRole('button', { name: 'Delete', exact: true }).click();
    await deleted;
    await changed.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  });
});
