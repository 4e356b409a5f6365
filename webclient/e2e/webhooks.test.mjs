// Webhooks against the local server: the owner creates one for #general in Realm Settings and
// reads its address and secret there once; a call with that secret posts into the channel, which a
// second member sees live, and a call with a wrong secret posts nothing.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS } from './harness.mjs';
import { signInAsOwner } from './signinHarness.mjs';
import { shootLooks } from './screens.mjs';
import { LIVE_TIMEOUT_MS, messageList, messageWith, openChannel, openChatHarness } from './chatHarness.mjs';

const TEST_OPTIONS = { timeout: 60_000 };
const CALL_DEADLINE_MS = 10_000;

/** Realm Settings, on its Webhooks section, in either language. */
async function openWebhooks(page) {
  await page.locator('header button[title]').first().click();
  const dialog = page.getByRole('dialog');
  await dialog.getByRole('navigation').getByRole('button', { name: 'Webhooks' }).click();
  return dialog;
}

function callInbound(url, secret, content) {
  return fetch(url, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-webhook-secret': secret },
    body: JSON.stringify({ content, username: 'CI' }),
    signal: AbortSignal.timeout(CALL_DEADLINE_MS),
  });
}

describe('webhooks', () => {
  let chat;
  let owner;
  let watcher;
  before(async () => {
    chat = await openChatHarness(['hook_watcher']);
    owner = await chat.harness.newPage();
    await signInAsOwner(chat.harness, owner.page);
    watcher = await chat.signIn('hook_watcher');
    await openChannel(watcher.page, 'general');
  }, HOOK_OPTIONS);
  after(async () => {
    await chat?.close();
  }, HOOK_OPTIONS);

  it('posts a call with the secret into the channel live, and refuses a wrong secret without posting', TEST_OPTIONS, async () => {
    const { page } = owner;
    const dialog = await openWebhooks(page);
    await dialog.getByLabel('Channel or category').selectOption({ label: '#general' });
    assert.equal(await dialog.getByRole('button', { name: 'Simple' }).getAttribute('aria-pressed'), 'true');
    await dialog.getByRole('button', { name: 'Create Webhook' }).click();
    const form = dialog.getByRole('form', { name: 'New webhook' });
    await form.getByRole('button', { name: 'Save' }).click();
    await form.getByText('Webhook name required').waitFor();
    assert.equal(await form.getByRole('checkbox', { name: 'Lock to the first caller\u2019s address' }).isChecked(), true);
    assert.equal(await form.getByRole('checkbox', { name: 'Send events to a callback URL' }).count(), 0, 'a simple webhook has no outbound settings');
    await form.getByLabel('Name').fill('Deploys');
    await form.getByRole('button', { name: 'Save' }).click();

    const once = dialog.getByRole('region', { name: 'Deploys' });
    const inboundUrl = await once.getByLabel('Inbound URL').textContent();
    const secret = await once.getByLabel('Secret').textContent();
    assert.match(inboundUrl, /\/api\/webhooks\/\d+\/inbound$/);
    assert.ok(secret.length >= 16, 'the whole secret is shown');
    const item = dialog.getByRole('list', { name: 'Webhooks' }).getByRole('listitem', { name: 'Deploys' });
    await item.getByText('Last delivery: Never sent').waitFor();
    await shootLooks(page, 'webhooks-created');
    await once.getByRole('button', { name: 'Done' }).click();
    await once.waitFor({ state: 'detached' });
    assert.equal(await dialog.getByText(secret).count(), 0, 'the secret is not shown again');
    await dialog.getByRole('button', { name: 'Secured Webhooks' }).click();
    assert.equal(await item.count(), 0, 'the list shows one mode at a time');
    await dialog.getByRole('button', { name: 'Simple' }).click();
    await item.waitFor();

    const refused = await callInbound(inboundUrl, `${secret}x`, 'wrong secret post');
    assert.equal(refused.status, 401);
    const accepted = await callInbound(inboundUrl, secret, 'Build 42 passed');
    assert.equal(accepted.status, 201);
    const list = messageList(watcher.page);
    await messageWith(list, 'Build 42 passed').waitFor({ timeout: LIVE_TIMEOUT_MS });
    assert.equal(await messageWith(list, 'wrong secret post').count(), 0, 'the refused call posted nothing');

    // The first caller's address now holds the lock, and the owner can free it. Another
    // choice and back fetches the list again.
    const target = dialog.getByLabel('Channel or category');
    await target.selectOption({ label: '#announcements' });
    await target.selectOption({ label: '#general' });
    const locked = dialog.getByRole('listitem', { name: 'Deploys' });
    await locked.getByText(/^Locked to /).waitFor();
    await locked.getByRole('button', { name: 'Reset IP Lock' }).click();
    await locked.getByText('Not locked yet').waitFor();
    await shootLooks(page, 'webhooks-list');

    await page.evaluate(() => {
      const stored = JSON.parse(localStorage.getItem('wrenhold.settings') ?? '{}');
      localStorage.setItem('wrenhold.settings', JSON.stringify({ ...stored, language: 'es' }));
    });
    await page.reload();
    await page.getByRole('navigation', { name: 'Canales' }).waitFor();
    const spanish = await openWebhooks(page);
    await spanish.getByRole('listitem', { name: 'Deploys' }).getByText('Última entrega: Nunca enviado').waitFor();
    await shootLooks(page, 'webhooks-list-es');
    await spanish.getByRole('button', { name: 'Crear webhook' }).click();
    await spanish.getByRole('form', { name: 'Nuevo webhook' }).waitFor();
    await shootLooks(page, 'webhooks-form-es');
    assert.deepEqual(owner.errors, []);
    assert.deepEqual(watcher.errors, []);
  });
});
