// One browser, two central accounts: A joins the realm and signs out, then B signs in while the
// central service cannot hand over B's server list (no answer, or an error answer). B must start
// with nothing of A's: no request or socket handshake carries A's realm token, B's device copy of
// the list holds none of A's realms, and B's server rail shows none.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { artifactPath, HOOK_OPTIONS } from './harness.mjs';
import { registerCentral, signInCentral } from './centralAccounts.mjs';
import { CENTRAL_ORIGIN_OF_BUILD, openSignInHarness } from './signinHarness.mjs';

const CASE_OPTIONS = { timeout: 90_000 };
const REALM_NAME = 'Wrenhold Demo Realm';
// After B's list request has failed, how long the page gets to open any socket it would open.
const SETTLE_MS = 2_000;

const session = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('wrenhold_session') ?? 'null'));

/** Every local-storage value, by key. */
const storage = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])));

async function waitFor(check, what, timeoutMs = 15_000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`${what}: not within ${timeoutMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

/** Everything the page sends from now on that could carry a token: request lines, headers, bodies, socket frames. */
function recordOutgoing(page) {
  const sent = [];
  page.on('request', (request) => {
    sent.push({ what: `${request.method()} ${request.url()}`, text: [request.url(), JSON.stringify(request.headers()), request.postData() ?? ''].join('\n') });
  });
  page.on('websocket', (socket) => {
    sent.push({ what: `websocket ${socket.url()}`, text: socket.url() });
    socket.on('framesent', (frame) => sent.push({ what: `frame on ${socket.url()}`, text: String(frame.payload) }));
  });
  return sent;
}

// How the central service fails to hand over B's list.
const LIST_FAILURES = [
  { name: 'no answer', fail: (route) => route.abort('connectionrefused') },
  { name: 'an error answer', fail: (route) => route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify({ error: 'Internal Server Error' }) }) },
];

describe('a second central account on the same browser', () => {
  let harness;
  before(async () => {
    harness = await openSignInHarness();
  }, HOOK_OPTIONS);
  after(() => harness?.close(), HOOK_OPTIONS);

  LIST_FAILURES.forEach(({ name, fail }, index) => {
    it(`starts empty when its server list request gets ${name}`, CASE_OPTIONS, async () => {
      const { centralUrl } = harness.realm;
      const first = `first_${index}`;
      const second = `second_${index}`;
      const firstSecret = await registerCentral(centralUrl, first);
      const secondSecret = await registerCentral(centralUrl, second);
      const { page } = await harness.newPage();

      await signInCentral(page, harness.site.url('/'), first, firstSecret);
      await page.goto(harness.site.url('/invite/demo-realm'));
      await page.getByRole('button', { name: 'Accept invite' }).click();
      await page.getByText(`You joined ${REALM_NAME}.`).waitFor();
      const firstId = (await session(page)).user.id;
      const firstListKey = `wrenhold_servers.${firstId}`;
      await waitFor(async () => JSON.parse((await storage(page))[firstListKey] ?? '[]').length === 1, "A's device copy of its list");
      const [firstEntry] = JSON.parse((await storage(page))[firstListKey]);
      const firstRealmToken = firstEntry.token;
      assert.equal(typeof firstRealmToken, 'string');
      assert.ok(firstRealmToken.length > 20);
      // The list reached the central service too, so a later upload by B would be a real overwrite.
      const firstCentralToken = (await session(page)).token;
      await waitFor(async () => {
        const answer = await fetch(`${centralUrl}/api/servers`, { headers: { authorization: `Bearer ${firstCentralToken}` } }).then((response) => response.json());
        return typeof answer.payload === 'string' && answer.payload.length > 0;
      }, "A's list on the central service");

      await page.getByRole('navigation', { name: 'Servers' }).getByRole('button', { name: 'Sign out' }).click();
      await page.getByRole('button', { name: 'Sign in', exact: true }).waitFor();

      let listRequests = 0;
      await page.route(`http://${CENTRAL_ORIGIN_OF_BUILD}/api/servers`, (route) => {
        if (route.request().method() !== 'GET') return route.continue();
        listRequests += 1;
        return fail(route);
      });
      const sent = recordOutgoing(page);
      await signInCentral(page, harness.site.url('/'), second, secondSecret);
      await waitFor(async () => listRequests > 0, "B's list request");
      await page.getByText('You have not joined any servers yet.').waitFor();
      // A list that never arrived is named as such, not as one that failed to decrypt.
      await page.getByRole('status').filter({ hasText: 'Your server list could not be loaded from your account.' }).waitFor();
      await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
      await page.screenshot({ path: artifactPath(`central-switch-${index}-1280x800.png`) });

      const leaks = sent.filter((item) => item.text.includes(firstRealmToken)).map((item) => item.what);
      assert.deepEqual(leaks, [], "nothing B's page sends carries A's realm token");
      const centralLeaks = sent.filter((item) => item.text.includes(firstCentralToken)).map((item) => item.what);
      assert.deepEqual(centralLeaks, [], "nothing B's page sends carries A's central token");
      assert.equal(sent.some((item) => item.what.startsWith('websocket') && item.what.includes(new URL(harness.realm.realmUrl).host)), false, 'no socket to the realm B never joined');

      const secondId = (await session(page)).user.id;
      assert.notEqual(secondId, firstId);
      const values = await storage(page);
      for (const key of [`wrenhold_servers.${secondId}`, `wrenhold_server_layout.${secondId}`, `wrenhold_server_folders.${secondId}`]) {
        const value = values[key] ?? '';
        assert.equal(value.includes(firstRealmToken), false, `${key} holds A's realm token`);
        assert.equal(value.includes(harness.realm.realmUrl), false, `${key} holds A's realm`);
      }
      assert.equal(values.wrenhold_servers ?? null, null, 'no unkeyed copy of a list');
      const anywhere = Object.keys(values).filter((key) => values[key].includes(firstRealmToken));
      assert.deepEqual(anywhere, [], "A's realm token is left nowhere on the device after A signed out");

      const rail = page.getByRole('navigation', { name: 'Servers' });
      assert.equal(await rail.getByRole('button', { name: new RegExp(REALM_NAME) }).count(), 0, "B's rail shows none of A's realms");
      await page.context().close();
    });
  });
});
