// A new user in the real desktop window: connects to the local realm server, creates a local
// account, lands in the realm with its channels, chats with a second member both ways, and is
// still signed in after a restart.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { connectMember, nextEvent, realmApi } from '../../../webclient/e2e/realmMember.mjs';
import { startRealmServer } from '../../../webclient/e2e/realmServer.mjs';
import { artifactsDir, freshHome, launchDesktop, startXvfb, waitFor } from '../support/desktop.mjs';

let xvfb;
let realm;
before(async () => {
  xvfb = await startXvfb();
  realm = await startRealmServer();
});
after(async () => {
  await realm?.stop();
  await xvfb?.stop();
});

// Page helpers run inside the window: fields by their label, buttons and tabs by their text.
const PAGE_HELPERS = `
  (window.__signin = {
    field(label) {
      const node = [...document.querySelectorAll('label')].find((candidate) => candidate.textContent.trim() === label);
      return node ? document.getElementById(node.htmlFor) : null;
    },
    fill(label, value) {
      const input = this.field(label);
      if (!input) return false;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
      return true;
    },
    click(text, role = 'button') {
      const target = [...document.querySelectorAll(role === 'tab' ? '[role="tab"]' : 'button')].find((node) => node.textContent.trim() === text || node.getAttribute('aria-label') === text);
      if (!target) return false;
      target.click();
      return true;
    },
    channels() {
      const nav = document.querySelector('nav[aria-label="Channels"]');
      return nav ? [...nav.querySelectorAll('button')].map((node) => node.textContent.trim()) : [];
    },
    heading() {
      return [...document.querySelectorAll('h1')].map((node) => node.textContent.trim());
    },
    messages() {
      return [...document.querySelectorAll('[role="log"] article')].map((node) => node.textContent);
    },
    write(label, value) {
      const field = [...document.querySelectorAll('textarea')].find((node) => node.getAttribute('aria-label') === label);
      if (!field) return false;
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
      return true;
    },
  }) !== null`;

async function helpers(app) {
  await waitFor(async () => (await app.evaluate(PAGE_HELPERS)).value === true, { what: 'the page helpers' });
}

async function step(app, expression, what) {
  await waitFor(async () => (await app.evaluate(expression)).value === true, { timeout: 20000, what });
}

describe('local account in the desktop window', () => {
  it('registers on the local realm, shows the realm and its channels, and stays signed in after a restart', async () => {
    const home = freshHome();
    try {
      let app = await launchDesktop(xvfb.display, home);
      try {
        await helpers(app);
        await step(app, `window.__signin.fill('Realm server URL', ${JSON.stringify(realm.realmUrl)})`, 'the realm address field');
        await step(app, `window.__signin.click('Connect')`, 'the Connect button');
        await step(app, `window.__signin.heading().includes('Wrenhold Demo Realm')`, 'the realm sign-in screen');
        await step(app, `window.__signin.click('Register', 'tab')`, 'the Register tab');
        await step(app, `window.__signin.fill('Confirm password', 'desk-pass-1')`, 'the confirmation field');
        await step(app, `window.__signin.fill('Username', 'desk_wren') && window.__signin.fill('Password', 'desk-pass-1')`, 'the account fields');
        await step(app, `window.__signin.click('Create account')`, 'the Create account button');
        await step(app, `['general', 'random', 'announcements'].every((name) => window.__signin.channels().includes(name))`, 'the realm channels');
        assert.ok((await app.evaluate(`window.__signin.heading()`)).value.includes('Wrenhold Demo Realm'));

        // A second member on the realm's socket and the window exchange a message each way.
        const other = await realmApi(realm.realmUrl, 'POST', '/api/auth/register', { body: { username: 'desk_friend', password: 'friend-pass-1' } });
        const general = (await realmApi(realm.realmUrl, 'GET', '/api/channels', { token: other.token })).find((channel) => channel.name === 'general');
        const socket = await connectMember(realm.realmUrl, other.token);
        try {
          socket.emit('channel:join', { channelId: general.id });
          socket.emit('message:send', { channelId: general.id, content: 'Hello from the other side' });
          await step(app, `window.__signin.messages().some((text) => text.includes('Hello from the other side'))`, 'the other member\'s message in the window');
          await step(app, `window.__signin.write('Message #general', 'Hello back from the desktop')`, 'the composer');
          const answer = nextEvent(socket, 'message:new', (message) => message.content === 'Hello back from the desktop', 'the window\'s message');
          await step(app, `window.__signin.click('Send')`, 'the Send button');
          assert.equal((await answer).username, 'desk_wren');
          await step(app, `window.__signin.messages().some((text) => text.includes('Hello back from the desktop'))`, 'the window\'s own message, confirmed');
        } finally {
          socket.close();
        }

        // The start splash leaves by itself; the picture shows what the user sees after it.
        await step(app, `document.querySelector('[data-testid="splash"]') === null`, 'the splash to leave');
        mkdirSync(artifactsDir, { recursive: true });
        assert.equal((await app.control({ op: 'screenshot', path: path.join(artifactsDir, 'desktop-signin-realm.png') })).ok, true);
        // Quitting as a user would lets the page's storage reach the disk.
        assert.deepEqual(await app.controlUntilExit({ op: 'tray', item: 'quit' }), { code: 0, signal: null });
      } finally {
        await app.stop();
      }

      app = await launchDesktop(xvfb.display, home);
      try {
        await helpers(app);
        await step(app, `window.__signin.channels().includes('general') && window.__signin.heading().includes('Wrenhold Demo Realm')`, 'the realm after a restart');
        const stored = JSON.parse((await app.evaluate(`localStorage.getItem('wrenhold_session')`)).value);
        assert.equal(stored.user.username, 'desk_wren');
        assert.equal(stored.serverUrl, realm.realmUrl);
      } finally {
        await app.stop();
      }
    } finally {
      home.cleanup();
    }
  });
});
