import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { generate } from 'otplib';
import { request, startServer, TestServer } from './harness.js';

// A valid 1x1 PNG; the other kinds are built around the bytes their formats begin with.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64');
const chunk = (type: string, data: Buffer) => {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  return Buffer.concat([length, Buffer.from(type, 'latin1'), data, Buffer.alloc(4)]);
};
// The animation control chunk goes right after IHDR (8 + 25 bytes in).
const APNG = Buffer.concat([PNG.subarray(0, 33), chunk('acTL', Buffer.alloc(8)), PNG.subarray(33)]);
const GIF_ANIMATED = Buffer.concat([Buffer.from('GIF89a', 'latin1'), Buffer.alloc(7), Buffer.from('!\xffNETSCAPE2.0', 'latin1'), Buffer.alloc(8)]);
const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46, 0x49, 0x46, 0]);

let accountCounter = 0;
const codeAt = (secret: string, offsetSeconds = 0) => generate({ secret, epoch: Math.floor(Date.now() / 1000) + offsetSeconds });

async function centralAccount(server: TestServer): Promise<{ token: string; id: string }> {
  const username = `personal_${process.pid % 1000}_${++accountCounter}`;
  const start = await request(server.centralUrl, 'POST', '/api/register/start', { body: { username, captchaToken: null } });
  const secret: string = start.body.manualCode;
  await request(server.centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.body.pendingId, totpCode: await codeAt(secret) } });
  const login = await request(server.centralUrl, 'POST', '/api/login', { body: { username, totpCode: await codeAt(secret, 30) } });
  assert.equal(login.status, 200, JSON.stringify(login.body));
  return { token: login.body.token, id: String(login.body.user.id) };
}

function form(fields: { name?: string; file?: Buffer; fileName?: string; declaredType?: string }): FormData {
  const body = new FormData();
  if (fields.name !== undefined) body.append('name', fields.name);
  if (fields.file) body.append('file', new Blob([new Uint8Array(fields.file)], { type: fields.declaredType ?? 'image/png' }), fields.fileName ?? 'upload.png');
  return body;
}

describe('personal expressions on the central service', () => {
  let server: TestServer;
  let owner: { token: string; id: string };
  let other: { token: string; id: string };
  const upload = (token: string | null, type: string, fields: Parameters<typeof form>[0]) =>
    request(server.centralUrl, 'POST', `/api/profile/personal-expressions/${type}`, { token, rawBody: form(fields) });
  const listing = async (token: string) => (await request(server.centralUrl, 'GET', '/api/profile/personal-expressions', { token })).body;

  before(async () => {
    server = await startServer();
    owner = await centralAccount(server);
    other = await centralAccount(server);
  });
  after(() => server.stop());

  test('uploads land in the list by kind and animation, and the manifests and files serve them', async () => {
    // Codes carry the account id, which must be at least three characters long.
    assert.ok(owner.id.length >= 3, owner.id);
    const still = await upload(owner.token, 'emotes', { name: 'wave', file: PNG });
    assert.equal(still.status, 201, JSON.stringify(still.body));
    assert.equal((await upload(owner.token, 'emotes', { name: 'spin', file: APNG })).status, 201);
    // The name field may follow the file.
    const sticker = new FormData();
    sticker.append('file', new Blob([new Uint8Array(GIF_ANIMATED)], { type: 'application/octet-stream' }), 'party.gif');
    sticker.append('name', 'party');
    assert.equal((await request(server.centralUrl, 'POST', '/api/profile/personal-expressions/stickers', { token: owner.token, rawBody: sticker })).status, 201);
    assert.equal((await upload(owner.token, 'stickers', { name: 'photo', file: JPEG, declaredType: 'image/jpeg' })).status, 201);

    const list = await listing(owner.token);
    const names = (key: string) => list[key].map((entry: any) => entry.name);
    assert.deepEqual([names('emotes'), names('anim-emotes'), names('stickers'), names('anim-stickers')], [['wave'], ['spin'], ['photo'], ['party']]);
    assert.deepEqual(list.counts, { emotes: 2, stickers: 2 });
    assert.deepEqual(list.limits, { emotes: 10, stickers: 10 });
    assert.equal(list.emotes[0].absolute_url, `${server.centralUrl}${list.emotes[0].file_url}`);

    const own = (await request(server.centralUrl, 'GET', '/api/profile/personal-expressions/manifest', { token: owner.token })).body;
    const open = await request(server.centralUrl, 'GET', `/api/profile/${owner.id}/personal-expressions/manifest`);
    assert.equal(open.status, 200, 'anyone reads the manifest behind a personal code, without a token');
    assert.deepEqual(open.body, own);
    assert.deepEqual(open.body['anim-emotes'], [{ name: 'spin', file_url: list['anim-emotes'][0].file_url, absolute_url: list['anim-emotes'][0].absolute_url }]);
    assert.equal((await request(server.centralUrl, 'GET', '/api/profile/999999/personal-expressions/manifest')).status, 404);
    const realmManifest = await request(server.realmUrl, 'GET', '/api/expressions/manifest');
    assert.equal(realmManifest.status, 200, 'a realm manifest is read without credentials too');

    const file = await fetch(list['anim-stickers'][0].absolute_url);
    assert.equal(file.status, 200);
    assert.equal(file.headers.get('content-type'), 'image/gif', 'the type comes from the bytes, not from the upload');
    assert.deepEqual(Buffer.from(await file.arrayBuffer()), GIF_ANIMATED);
    assert.equal((await fetch(list.emotes[0].absolute_url)).headers.get('content-type'), 'image/png');
  });

  test('refuses what is not a named image of the size allowed', async () => {
    const cases: [string, string | null, string, Parameters<typeof form>[0], number][] = [
      ['no token', null, 'emotes', { name: 'x1', file: PNG }, 401],
      ['an unknown type', owner.token, 'banners', { name: 'x2', file: PNG }, 400],
      ['text declared as PNG', owner.token, 'emotes', { name: 'x3', file: Buffer.from('<svg onload="alert(1)"/>'), declaredType: 'image/png' }, 400],
      ['an SVG image', owner.token, 'emotes', { name: 'x4', file: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"/>'), declaredType: 'image/svg+xml' }, 400],
      ['a name with nothing left', owner.token, 'emotes', { name: '!!! ', file: PNG }, 400],
      ['no file', owner.token, 'emotes', { name: 'x5' }, 400],
      ['too large', owner.token, 'stickers', { name: 'x6', file: Buffer.concat([PNG, Buffer.alloc(3 * 1024 * 1024)]) }, 413],
    ];
    for (const [label, token, type, fields, status] of cases) {
      const answer = await upload(token, type, fields);
      assert.equal(answer.status, status, `${label}: ${JSON.stringify(answer.body)}`);
      assert.equal(typeof answer.body.error, 'string', label);
    }
    const names = Object.values(await listing(owner.token)).flatMap((value: any) => (Array.isArray(value) ? value.map((entry: any) => entry.name) : []));
    assert.ok(!names.some((name) => /^x\d$/.test(name)), `nothing refused was kept: ${names}`);
  });

  test('names are normalised and unique per kind; each account holds at most ten of each kind', async () => {
    const account = await centralAccount(server);
    const first = await upload(account.token, 'emotes', { name: 'Party Time!', file: PNG });
    assert.equal(first.body.name, 'partytime');
    assert.equal((await upload(account.token, 'emotes', { name: 'PARTYTIME', file: PNG })).status, 409);
    assert.equal((await upload(account.token, 'stickers', { name: 'partytime', file: PNG })).status, 201, 'a sticker may share an emote name');
    for (let n = 2; n <= 10; n += 1) assert.equal((await upload(account.token, 'emotes', { name: `e${n}`, file: n % 2 ? APNG : PNG })).status, 201);
    const eleventh = await upload(account.token, 'emotes', { name: 'e11', file: PNG });
    assert.equal(eleventh.status, 409);
    assert.match(eleventh.body.error, /10/);
    assert.deepEqual((await listing(account.token)).counts, { emotes: 10, stickers: 1 }, 'still and animated emotes share the limit');
    assert.equal((await upload(account.token, 'stickers', { name: 's2', file: PNG })).status, 201);
  });

  test('only the owner renames or deletes an expression', async () => {
    const created = (await upload(owner.token, 'emotes', { name: 'mine', file: PNG })).body;
    const path = `/api/profile/personal-expressions/${created.id}`;
    for (const [method, body] of [['PATCH', { name: 'stolen' }], ['DELETE', undefined]] as const) {
      assert.equal((await request(server.centralUrl, method, path, { token: other.token, body })).status, 404, `${method} by another account`);
      assert.equal((await request(server.centralUrl, method, path, { body })).status, 401, `${method} without a token`);
    }
    assert.ok((await listing(owner.token)).emotes.some((entry: any) => entry.id === created.id && entry.name === 'mine'), 'unchanged');

    const renamed = await request(server.centralUrl, 'PATCH', path, { token: owner.token, body: { name: 'Party Time!' } });
    assert.equal(renamed.status, 200);
    assert.equal(renamed.body.name, 'partytime');
    assert.equal((await request(server.centralUrl, 'PATCH', path, { token: owner.token, body: { name: ' ?! ' } })).status, 400);
    assert.equal((await request(server.centralUrl, 'PATCH', path, { token: owner.token, body: { name: 'wave' } })).status, 409, 'the owner has an emote named wave');

    assert.equal((await request(server.centralUrl, 'DELETE', path, { token: owner.token })).status, 200);
    assert.ok(!(await listing(owner.token)).emotes.some((entry: any) => entry.id === created.id));
    assert.equal((await fetch(`${server.centralUrl}${created.file_url}`)).status, 404, 'the file goes with it');
  });
});
