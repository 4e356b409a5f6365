// Two members chatting: the sign-in setting (built client, local server, Chromium) with members
// made on the realm beforehand, each signed in through the client in a browser context of their
// own, and the ways the chat tests find things on screen by their accessible names.
import { openSignInHarness, signInThroughClient } from './signinHarness.mjs';

// Chat needs no media: the local server's media part takes any free port rather than its fixed
// default, which another local server on the machine may hold.
process.env.WRENHOLD_MEDIA_PORT ??= '0';

export const PASSWORD = 'secret-pass';
/** Live changes travel socket to socket; they come well within this or not at all. */
export const LIVE_TIMEOUT_MS = 8_000;
/** A restarted realm takes a start of its own plus the client's reconnection delay. */
export const RECONNECT_TIMEOUT_MS = 25_000;

async function registerOnRealm(realmUrl, username) {
  const response = await fetch(`${realmUrl}/api/auth/register`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ username, password: PASSWORD }),
    signal: AbortSignal.timeout(10_000),
  });
  if (!response.ok) throw new Error(`registering ${username} failed: ${response.status} ${await response.text()}`);
  return (await response.json()).user;
}

/** The realm's members `usernames` exist; `signIn(username)` opens a page signed in as them. */
export async function openChatHarness(usernames) {
  const harness = await openSignInHarness();
  for (const username of usernames) await registerOnRealm(harness.realm.realmUrl, username);
  return {
    harness,
    async signIn(username) {
      const { page, errors } = await harness.newPage();
      await signInThroughClient(harness, page, username, PASSWORD);
      return { page, errors };
    },
    close: () => harness.close(),
  };
}

export const channelList = (page) => page.getByRole('navigation', { name: 'Channels' });
export const messageList = (page) => page.getByRole('log', { name: 'Messages' });
export const threadPanel = (page) => page.getByRole('complementary', { name: 'Thread' });
export const typingStatus = (page) => page.getByRole('status').filter({ hasText: /typing\.\.\.$/ });

/** The one message of `scope` (a page or the thread panel) showing `text`. */
export const messageWith = (scope, text) => scope.getByRole('article').filter({ hasText: text });

export async function openChannel(page, name) {
  await channelList(page).getByRole('button', { name, exact: true }).click();
  await messageList(page).waitFor();
}

export const composer = (scope, label) => scope.getByRole('textbox', { name: label, exact: true });

/** Types `text` into the composer named `label` and sends it with Enter. */
export async function sendMessage(scope, label, text) {
  const box = composer(scope, label);
  await box.fill(text);
  await box.press('Enter');
}

/** Shows the message's actions as a pointer would, then presses the one named `action`. */
export async function messageAction(message, action) {
  await message.hover();
  await message.getByRole('button', { name: action, exact: true }).click();
}

/** A one-pixel PNG, enough for the client to show an image attachment. */
export const PIXEL_PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

/** Resolves once `locator` has gone from the page, or fails naming it after `timeout` ms. */
export async function gone(locator, timeout = LIVE_TIMEOUT_MS) {
  await locator.waitFor({ state: 'detached', timeout });
}
