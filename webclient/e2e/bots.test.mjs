// The realm's echo bot against the local server: a member runs its command from the composer,
// allows it in the consent dialog and alone sees its reply, while a second member in the same
// channel gets nothing; the bot then writes to the member's Bot DMs and answers a reply there.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS } from './harness.mjs';
import { shootLooks } from './screens.mjs';
import { connectMember, nextEvent, realmApi } from './realmMember.mjs';
import { openChatHarness, openChannel } from './chatHarness.mjs';

const TEST_OPTIONS = { timeout: 60_000 };
// Whatever the realm sends to the second member comes within this of the invoker's reply.
const QUIET_MS = 1_500;

/** Pictures of what `open()` shows, at two sizes, dark and light, English and Spanish. */
async function shoot(page, name, open) {
  for (const language of ['en', 'es']) {
    if (language === 'es') await setLanguage(page, 'es', open);
    await shootLooks(page, `bots-${name}-${language}`);
  }
  await setLanguage(page, 'en', open);
}

/** Reloads in `language` (the choice lives in the stored settings) and opens the screen again. */
async function setLanguage(page, language, open) {
  await page.evaluate((lang) => {
    const stored = JSON.parse(localStorage.getItem('wrenhold.settings') ?? '{}');
    localStorage.setItem('wrenhold.settings', JSON.stringify({ ...stored, language: lang }));
  }, language);
  await page.reload();
  await page.getByRole('navigation', { name: language === 'es' ? 'Canales' : 'Channels' }).waitFor();
  await open();
}

describe('bots', () => {
  let chat;
  let page;
  let errors;
  let realmUrl;
  let member;
  let bystander;
  let general;
  let echo;
  before(async () => {
    chat = await openChatHarness(['bot_user', 'bystander']);
    realmUrl = chat.harness.realm.realmUrl;
    member = await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'bot_user', password: 'secret-pass' } });
    const other = await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'bystander', password: 'secret-pass' } });
    const channels = await realmApi(realmUrl, 'GET', '/api/channels', { token: other.token });
    general = (Array.isArray(channels) ? channels : channels.channels).find((channel) => channel.name === 'general');
    echo = (await realmApi(realmUrl, 'GET', '/api/bots/commands', { token: member.token })).commands.find((command) => command.name === 'echo');
    bystander = await connectMember(realmUrl, other.token);
    bystander.emit('channel:join', general.id);
    ({ page, errors } = await chat.signIn('bot_user'));
    await openChannel(page, 'general');
  }, HOOK_OPTIONS);
  after(async () => {
    bystander?.close();
    await chat?.close();
  }, HOOK_OPTIONS);

  // Found by its channel, so the screen can be opened again in either language.
  const field = () => page.getByRole('textbox', { name: /#general$/ });

  it('runs the echo command after consent; the reply shows for the invoker and reaches no one else', TEST_OPTIONS, async () => {
    const leaked = [];
    const record = (event) => (payload) => leaked.push({ event, payload });
    const onEphemeral = record('bot:ephemeral');
    const onMessage = record('message:new');
    bystander.on('bot:ephemeral', onEphemeral);
    bystander.on('message:new', onMessage);

    await field().fill('/echo only for me');
    await field().press('Escape');
    await field().press('Enter');
    const consent = page.getByRole('dialog', { name: 'Echo' });
    await consent.getByText('Echo wants permission to interact with you').waitFor();
    await consent.getByText('Lets you invoke this bot\u2019s slash commands. Denying blocks all of your interactions with the bot.').waitFor();
    assert.equal(await consent.getByRole('checkbox', { name: /Use commands/ }).isChecked(), true);
    assert.equal(await consent.getByRole('checkbox', { name: /Message you privately/ }).isChecked(), true);
    await shoot(page, 'consent', async () => {
      await page.getByRole('navigation', { name: /^(Channels|Canales)$/ }).getByRole('button', { name: 'general', exact: true }).click();
      await field().fill('/echo only for me');
      await field().press('Escape');
      await field().press('Enter');
      await consent.waitFor();
    });
    await consent.getByRole('button', { name: 'Allow' }).click();
    await consent.waitFor({ state: 'detached' });

    const replies = page.getByRole('list', { name: 'Replies only you can see' });
    await replies.getByText('only for me').waitFor();
    assert.equal(await replies.getByText('only for me').count(), 1, 'the command ran once after consent');
    const saved = await realmApi(realmUrl, 'GET', `/api/bots/${echo.botId}/consent`, { token: member.token });
    assert.deepEqual([saved.decision, saved.scopes.interactions, saved.scopes.private_messages], ['allowed', true, true]);

    await page.waitForTimeout(QUIET_MS);
    bystander.off('bot:ephemeral', onEphemeral);
    bystander.off('message:new', onMessage);
    assert.deepEqual(leaked, [], 'the second member received nothing of the command or its reply');
    const history = await realmApi(realmUrl, 'GET', `/api/messages/${general.id}`, { token: member.token });
    const messages = Array.isArray(history) ? history : history.messages;
    assert.equal(messages.some((message) => String(message.content).includes('only for me')), false, 'the reply is not in the channel');
  });

  it('shows the bot\'s private message in Bot DMs with its unread count, and a reply gets the bot\'s answer', TEST_OPTIONS, async () => {
    // The member's other device asks for the answer in private; the open client hears of it live.
    const device = await connectMember(realmUrl, member.token);
    try {
      const delivered = nextEvent(device, 'bot:dm', (message) => message.content === 'a secret', 'the private answer');
      const ack = await device.timeout(10_000).emitWithAck('interaction:invoke', { botId: echo.botId, command: 'echo', channelId: general.id, threadId: null, options: { text: 'a secret', private: true } });
      assert.equal(ack.status, 'ok');
      await delivered;
    } finally {
      device.close();
    }
        await page.getByText('1 unread').waitFor({ state: 'attached' });
    // The realm keeps the count, so it is there again after the reloads.
    await shoot(page, 'entry', () => page.getByText(/^1 (unread|sin leer)$/).waitFor({ state: 'attached' }));
    await page.getByRole('button', { name: 'Bot DMs' }).click();
    const panel = page.getByRole('dialog', { name: 'Bot DMs' });
    const conversation = panel.getByRole('list', { name: 'Conversations' }).getByRole('button', { name: /Echo/ });
    await conversation.click();
    const thread = panel.getByRole('region', { name: 'Messages with Echo' });
    await thread.getByText('a secret').waitFor();
    assert.equal(await page.getByText('1 unread').count(), 0, 'opening the conversation read it');
    const reads = await realmApi(realmUrl, 'GET', '/api/bots/dms', { token: member.token });
    assert.equal(reads.find((row) => String(row.botId) === String(echo.botId)).unread, 0, 'the realm counts it read too');

    await thread.getByRole('textbox', { name: 'Reply to Echo' }).fill('how **are** you');
    await thread.getByRole('button', { name: 'Send' }).click();
    await thread.getByText('You said:').waitFor();
    // The bot's answer is message text like any other: drawn by the markup renderer.
    await thread.locator('strong', { hasText: 'are' }).last().waitFor();
    assert.equal(await thread.getByRole('listitem').count(), 3);
    await shoot(page, 'dms', async () => {
      await page.getByRole('button', { name: /^(Bot DMs|MD de bots)$/ }).click();
      await page.getByRole('dialog', { name: /Bot DMs|MD de bots/ }).getByRole('list').first().getByRole('button').first().click();
      await page.getByRole('dialog').getByText('a secret').waitFor();
    });
    assert.deepEqual(errors, []);
  });

  it('lets the owner create a bot, shows its token once, and switch it off', TEST_OPTIONS, async () => {
    const { page: ownerPage, errors: ownerErrors } = await chat.harness.newPage();
    await ownerPage.goto(chat.harness.site.url('/'));
    await ownerPage.getByLabel('Realm server URL').fill(realmUrl);
    await ownerPage.getByRole('button', { name: 'Connect' }).click();
    await ownerPage.getByLabel('Username').fill('admin');
    await ownerPage.getByLabel('Password', { exact: true }).fill(chat.harness.realm.adminPassword);
    await ownerPage.getByRole('button', { name: 'Log In', exact: true }).click();
    await ownerPage.getByRole('navigation', { name: 'Channels' }).waitFor();
    const openBots = async () => {
      await ownerPage.locator('header button[title]').first().click();
      await ownerPage.getByRole('dialog').getByRole('navigation').getByRole('button', { name: 'Bots' }).click();
    };
    await openBots();
    const dialog = ownerPage.getByRole('dialog');
    await dialog.getByRole('listitem', { name: 'Echo' }).getByText('@echo · Plugin · Installed').waitFor();

    await dialog.getByRole('button', { name: 'Create Bot' }).click();
    const form = dialog.getByRole('form', { name: 'New bot' });
    await form.getByLabel('Username').fill('ab');
    await form.getByRole('button', { name: 'Create Bot' }).click();
    await form.getByText('Use 3 to 32 letters, digits and underscores').waitFor();
    assert.equal(await form.getByRole('checkbox', { name: /Use commands/ }).isDisabled(), true, 'interactions are always asked for');
    await form.getByLabel('Username').fill('deploy_bot');
    await form.getByRole('checkbox', { name: /Mention you/ }).check();
    await form.getByRole('button', { name: 'Create Bot' }).click();
    const notice = dialog.getByRole('region', { name: 'Bot token: deploy_bot' });
    await notice.getByText('Save this token now \u2014 it will not be shown again. Regenerating invalidates it immediately.').waitFor();
    const token = await notice.locator('code').textContent();
    const created = dialog.getByRole('listitem', { name: 'deploy_bot' });
    await created.waitFor();
    await shoot(ownerPage, 'admin', openBots);
    const admin = await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: chat.harness.realm.adminPassword } });
    const listed = (await realmApi(realmUrl, 'GET', '/api/bots', { token: admin.token })).bots.find((bot) => bot.username === 'deploy_bot');
    assert.deepEqual(listed.requestedScopes, ['interactions', 'mentions']);
    assert.ok(token.startsWith('whb_'));
    // The language change reloaded the screen: the token is gone for good.
    assert.equal(await ownerPage.getByText(token).count(), 0);

    // The switch follows the realm's answer, not the click.
    await created.getByRole('switch', { name: 'Enabled' }).click();
    await created.locator('input[role="switch"]:not(:checked)').waitFor();
    const bots = (await realmApi(realmUrl, 'GET', '/api/bots', { token: admin.token })).bots;
    assert.equal(bots.find((bot) => bot.username === 'deploy_bot').enabled, false);
    assert.deepEqual(ownerErrors, []);
  });
});
