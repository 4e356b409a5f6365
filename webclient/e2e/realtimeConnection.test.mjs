// The realm's live connection as a signed-in local user sees it: connected (no bar), the realm
// restarted on the same port and data (the bar counts down and goes), and live again afterwards,
// which a second user on a Node socket proves from both sides.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { io } from 'socket.io-client';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { openSignInHarness } from './signinHarness.mjs';

/** Sign-up, a realm restart with its ten-second countdown and the checks afterwards. */
const RESTART_TEST_OPTIONS = { timeout: 75_000 };
const EVENT_DEADLINE_MS = 10_000;
const USERNAME = 'wren_live';
// The media server is not needed here; a free port keeps this file clear of other local servers.
process.env.WRENHOLD_MEDIA_PORT ??= '0';

async function adminToken(realmUrl, password) {
  const response = await fetch(`${realmUrl}/api/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password }),
    signal: AbortSignal.timeout(EVENT_DEADLINE_MS),
  });
  assert.equal(response.status, 200, 'the admin signs in');
  return (await response.json()).token;
}

/** A second member on a plain socket; `firstPresence` resolves with the first online list that names `username`. */
function openSecondMember(realmUrl, token, username) {
  const socket = io(realmUrl, { path: '/socket.io', transports: ['websocket'], auth: { token, clientType: 'desktop' }, reconnection: false, forceNew: true, autoConnect: false });
  const firstPresence = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no presence:update naming ${username} within ${EVENT_DEADLINE_MS} ms`)), EVENT_DEADLINE_MS);
    socket.on('presence:update', (users) => {
      if (!Array.isArray(users) || !users.some((user) => user?.username === username)) return;
      clearTimeout(timer);
      resolve(users);
    });
  });
  const connected = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the second member's socket did not connect within ${EVENT_DEADLINE_MS} ms`)), EVENT_DEADLINE_MS);
    socket.once('connect', () => {
      clearTimeout(timer);
      resolve();
    });
    socket.once('connect_error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
  });
  socket.connect();
  return { socket, connected, firstPresence };
}

async function createChannel(realmUrl, token, name) {
  const response = await fetch(`${realmUrl}/api/channels`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: JSON.stringify({ name, type: 'basic' }),
    signal: AbortSignal.timeout(EVENT_DEADLINE_MS),
  });
  assert.equal(response.status, 201, `channel ${name} is created`);
}

describe('realtime connection', () => {
  let harness;
  const sockets = [];
  before(async () => {
    harness = await openSignInHarness();
  }, HOOK_OPTIONS);
  after(async () => {
    sockets.forEach((socket) => socket.close());
    await harness?.close();
  }, HOOK_OPTIONS);

  it('stays live across a realm restart: the bar counts down, goes, and events arrive again', RESTART_TEST_OPTIONS, async () => {
    const { page, errors } = await harness.newPage();
    await page.goto(harness.site.url('/'));
    await page.getByLabel('Realm server URL').fill(harness.realm.realmUrl);
    await page.getByRole('button', { name: 'Connect' }).click();
    await page.getByRole('tab', { name: 'Register' }).click();
    await page.getByLabel('Username').fill(USERNAME);
    await page.getByLabel('Password', { exact: true }).fill('secret-pass');
    await page.getByLabel('Confirm password').fill('secret-pass');
    await page.getByRole('button', { name: 'Create account' }).click();

    const channels = page.getByRole('navigation', { name: 'Channels' });
    await channels.getByRole('button', { name: 'general' }).waitFor();
    const bar = page.getByRole('status', { name: 'Connection' });
    await bar.waitFor({ state: 'detached' });

    // Connected means the realm counts the user online.
    const admin = await adminToken(harness.realm.realmUrl, harness.realm.adminPassword);
    const before = openSecondMember(harness.realm.realmUrl, admin, USERNAME);
    sockets.push(before.socket);
    await before.connected;
    await before.firstPresence;

    const restarting = bar.filter({ hasText: /^Realm is restarting\.\.\. Reconnecting in \d+s$/ }).waitFor({ timeout: EVENT_DEADLINE_MS });
    await harness.restartRealm();
    await restarting;
    await page.screenshot({ path: artifactPath('realtime-restart-countdown-1280x800.png') });
    // The client calls the realm back ten seconds after it went away.
    await bar.waitFor({ state: 'detached', timeout: 25_000 });

    // Live again, seen from the realm: the second member finds the user online.
    const afterRestart = openSecondMember(harness.realm.realmUrl, admin, USERNAME);
    sockets.push(afterRestart.socket);
    await afterRestart.connected;
    await afterRestart.firstPresence;

    // And seen from the client: a channel the second member creates shows up without a reload.
    await createChannel(harness.realm.realmUrl, admin, 'after-restart');
    await channels.getByRole('button', { name: 'after-restart' }).waitFor({ timeout: EVENT_DEADLINE_MS });
    assert.equal(await bar.count(), 0);
    assert.deepEqual(errors, []);
  });
});
