// The realm's owner in Realm Settings: a new role with one right, a realm emote uploaded in
// Expressions, and both found in the audit log, narrowed to the role actions by the group filter.
// The three screens are captured at two window sizes, dark and light, and in Spanish.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HOOK_OPTIONS, loadedImageWidth } from './harness.mjs';
import { shootLooks } from './screens.mjs';
import { realmApi } from './realmMember.mjs';
import { openSignInHarness, signInAsOwner } from './signinHarness.mjs';

const TEST_OPTIONS = { timeout: 90_000 };
// A 2x2 PNG: enough for the realm to take it as an image.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGP4z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==',
  'base64',
);
const VIEW_AUDIT_LOG = 2n ** 36n;

async function shoot(page, name) {
  // Each picture starts at the top of the section, whatever was focused last.
  await page.evaluate(() => document.querySelector('[role="dialog"] section')?.scrollTo(0, 0));
  await shootLooks(page, `realm-admin-${name}`, { settleMs: 300 });
}

describe('Realm Settings: roles, expressions and the audit log', () => {
  let harness;
  let page;
  let errors;
  let ownerToken;
  before(async () => {
    harness = await openSignInHarness();
    ({ page, errors } = await harness.newPage());
    await signInAsOwner(harness, page);
    ({ token: ownerToken } = await realmApi(harness.realm.realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: harness.realm.adminPassword } }));
  }, HOOK_OPTIONS);
  after(async () => {
    await harness?.close();
  }, HOOK_OPTIONS);

  // The realm's name heads the channel list; the server rail has a button of the same name.
  const realmName = () => page.getByRole('heading', { name: 'Wrenhold Demo Realm' }).getByRole('button');
  const dialog = () => page.getByRole('dialog', { name: /Realm Settings|Ajustes del reino/ });
  const openSection = async (name) => {
    if ((await dialog().count()) === 0) await realmName().click();
    await dialog().getByRole('navigation').getByRole('button', { name }).click();
  };

  it('creates a role that holds View Audit Log and moves it up from the keyboard', TEST_OPTIONS, async () => {
    await openSection('Roles');
    const section = dialog().getByRole('region', { name: 'Roles' });
    await section.getByRole('list', { name: 'Roles by rank' }).getByRole('button', { name: 'Moderator', exact: true }).waitFor();
    await section.getByRole('button', { name: 'Create Role' }).click();
    const editor = section.getByRole('form', { name: 'New role' });
    await editor.getByLabel('Role name').fill('Auditors');
    await editor.getByRole('switch', { name: /View Audit Log/ }).check();
    await editor.getByRole('button', { name: 'Create', exact: true }).click();
    await section.getByRole('form', { name: 'Auditors' }).waitFor();
    await section.getByRole('list', { name: 'Roles by rank' }).getByRole('button', { name: 'Auditors', exact: true }).waitFor();

    const roles = await realmApi(harness.realm.realmUrl, 'GET', '/api/admin/roles', { token: ownerToken });
    const auditors = roles.find((role) => role.name === 'Auditors');
    assert.ok(auditors, 'the realm holds the new role');
    assert.equal(BigInt(auditors.permissions), VIEW_AUDIT_LOG);

    // From the keyboard: the new role moves above Moderator, and the realm keeps that rank.
    const list = section.getByRole('list', { name: 'Roles by rank' });
    await list.getByRole('button', { name: 'Move Auditors up' }).focus();
    await page.keyboard.press('Enter');
    await list.locator('li').nth(1).getByRole('button', { name: 'Auditors', exact: true }).waitFor();
    // The list shows the move at once; the saves follow one role at a time.
    const rankedNames = async () => (await realmApi(harness.realm.realmUrl, 'GET', '/api/admin/roles', { token: ownerToken })).map((role) => role.name);
    const wanted = ['Admin', 'Auditors', 'Moderator', '@everyone'];
    const deadline = Date.now() + 10_000;
    let ranked = await rankedNames();
    while (JSON.stringify(ranked) !== JSON.stringify(wanted) && Date.now() < deadline) {
      await page.waitForTimeout(100);
      ranked = await rankedNames();
    }
    assert.deepEqual(ranked, wanted);
    assert.equal(await section.getByRole('alert').count(), 0);
    await shoot(page, 'roles');
  });

  it('uploads a realm emote and lists it under the emotes', TEST_OPTIONS, async () => {
    await openSection('Expressions');
    const section = dialog().getByRole('region', { name: 'Expressions' });
    const emotes = section.getByRole('region', { name: /^Max Emotes/ });
    await emotes.getByText('0/100').waitFor();
    await section.getByLabel('Files').setInputFiles({ name: 'wave.png', mimeType: 'image/png', buffer: PNG });
    await section.getByLabel('Name', { exact: true }).fill('wave_e2e');
    await section.getByRole('button', { name: 'Upload', exact: true }).click();
    await emotes.getByRole('img', { name: 'wave_e2e' }).waitFor();
    await emotes.getByText('1/100').waitFor();
    assert.equal(await section.getByRole('alert').count(), 0);
    // The picture loads from the realm, not from the page's own origin.
    assert.ok((await loadedImageWidth(emotes.getByRole('img', { name: 'wave_e2e' }))) > 0, 'the emote image loads');
    await shoot(page, 'expressions');
  });

  it('shows both actions in the audit log, and only the role one under the role group', TEST_OPTIONS, async () => {
    await openSection('Audit Log');
    const section = dialog().getByRole('region', { name: 'Audit Log' });
    const entries = section.getByRole('list', { name: 'Audit Log' });
    await entries.getByText('Role Create').waitFor();
    await entries.getByText('Expression Create').waitFor();
    await entries.getByText('Name: Auditors').waitFor();
    await entries.getByText('Name: wave_e2e').waitFor();

    await section.getByRole('button', { name: /Choose actions/ }).click();
    await section.getByRole('group', { name: 'Choose actions' }).getByRole('button', { name: 'Roles' }).click();
    await section.getByRole('button', { name: 'Choose actions: 3 actions' }).waitFor();
    await entries.getByText('Expression Create').waitFor({ state: 'detached' });
    await entries.getByText('Role Create').waitFor();
    await shoot(page, 'audit-log-filter');
    await page.keyboard.press('Escape');
    await section.getByRole('group', { name: 'Choose actions' }).waitFor({ state: 'detached' });
    assert.equal(await dialog().count(), 1, 'Escape closes the action list, not the dialog');
    await shoot(page, 'audit-log');

    await section.getByRole('button', { name: 'Clear' }).click();
    await entries.getByText('Expression Create').waitFor();
    assert.deepEqual(errors, []);
  });

  it('reads in Spanish', TEST_OPTIONS, async () => {
    await page.evaluate(() => {
      const settings = JSON.parse(localStorage.getItem('wrenhold.settings') ?? '{}');
      localStorage.setItem('wrenhold.settings', JSON.stringify({ ...settings, language: 'es' }));
    });
    await page.reload();
    await realmName().click();
    for (const [section, name] of [
      ['Roles', 'roles'],
      ['Expresiones', 'expressions'],
      ['Registro de auditoría', 'audit-log'],
    ]) {
      await dialog().getByRole('navigation').getByRole('button', { name: section }).click();
      await dialog().getByRole('region', { name: section }).getByRole('heading', { name: section, exact: true }).waitFor();
      await shoot(page, `${name}-es`);
    }
    assert.deepEqual(errors, []);
  });
});
