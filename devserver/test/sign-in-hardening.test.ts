import assert from 'node:assert/strict';
import { request as httpRequest } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { generate } from 'otplib';
import { loginAdmin, registerLocalUser, request, startServer, TestServer } from './harness.js';

/** A POST with a JSON body sent from a chosen loopback address, to look like another machine. */
function postFrom(localAddress: string, url: string, body: unknown): Promise<number> {
  return new Promise((resolve, reject) => {
    const text = JSON.stringify(body);
    const outgoing = httpRequest(url, { method: 'POST', localAddress, headers: { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) } }, (answer) => {
      answer.resume();
      answer.on('end', () => resolve(answer.statusCode ?? 0));
    });
    outgoing.on('error', reject);
    outgoing.end(text);
  });
}

let centralCounter = 0;

/** A central account, registered and signed in with one-time codes, as the client does it. */
async function centralToken(server: TestServer): Promise<string> {
  const username = `joiner_${process.pid % 1000}_${++centralCounter}`;
  const start = await request(server.centralUrl, 'POST', '/api/register/start', { body: { username, captchaToken: null } });
  const secret: string = start.body.manualCode;
  const now = Math.floor(Date.now() / 1000);
  await request(server.centralUrl, 'POST', '/api/register/confirm', { body: { pendingId: start.body.pendingId, totpCode: await generate({ secret, epoch: now }) } });
  const login = await request(server.centralUrl, 'POST', '/api/login', { body: { username, totpCode: await generate({ secret, epoch: now + 30 }) } });
  assert.equal(login.status, 200, JSON.stringify(login.body));
  return login.body.token;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

describe('sign-in, joining and names', () => {
  let server: TestServer;
  let owner: { token: string; user: any };

  before(async () => {
    server = await startServer();
    owner = await loginAdmin(server);
  });
  after(() => server.stop());

  test('a stranger failing a member\'s password locks out the stranger, not the member', async () => {
    const victim = await registerLocalUser(server, 'victim');
    const url = `${server.realmUrl}/api/auth/login`;
    const strangerStatuses = [];
    for (let attempt = 0; attempt < 12; attempt++) strangerStatuses.push(await postFrom('127.0.0.2', url, { username: victim.username, password: 'wrong-guess' }));
    assert.equal(strangerStatuses.at(-1), 429, 'the stranger is held off');
    assert.equal(await postFrom('127.0.0.1', url, { username: victim.username, password: 'secret-pass' }), 200, 'the member still gets in');
    assert.equal(await postFrom('127.0.0.2', url, { username: victim.username, password: 'secret-pass' }), 429, 'even the right password waits out the lock');
  });

  test('an unknown user name takes about as long to refuse as a known one takes to check', async () => {
    // Not a speed target: a refusal without any password hashing answers in a small fraction of the
    // time, so even a loose factor tells the two apart.
    const known = await registerLocalUser(server, 'timed');
    const knownTimes: number[] = [];
    const unknownTimes: number[] = [];
    for (let round = 0; round < 7; round++) {
      let started = performance.now();
      assert.equal((await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: known.username, password: 'secret-pass' } })).status, 200);
      knownTimes.push(performance.now() - started);
      started = performance.now();
      assert.equal((await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: `nobody_${round}_${Date.now()}`, password: 'secret-pass' } })).status, 401);
      unknownTimes.push(performance.now() - started);
    }
    assert.ok(median(unknownTimes) > median(knownTimes) * 0.3, `unknown ${median(unknownTimes).toFixed(1)} ms, known ${median(knownTimes).toFixed(1)} ms`);
  });

  test('joining with an invite: an unknown code is refused, a good one counts a use, a used-up one is gone', async () => {
    const before = ((await request(server.realmUrl, 'GET', '/api/users', { token: owner.token })).body as any[]).length;
    const unknown = await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: await centralToken(server), inviteCode: 'no-such-invite' } });
    assert.equal(unknown.status, 404);
    assert.equal(unknown.body.error, 'Invalid invite code');
    assert.equal(((await request(server.realmUrl, 'GET', '/api/users', { token: owner.token })).body as any[]).length, before, 'nobody joined');

    const invite = (await request(server.realmUrl, 'POST', '/api/invites', { token: owner.token, body: { maxUses: 1 } })).body;
    const first = await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: await centralToken(server), inviteCode: invite.code } });
    assert.equal(first.status, 200);
    const listed = ((await request(server.realmUrl, 'GET', '/api/invites', { token: owner.token })).body as any[]).find((entry) => entry.code === invite.code);
    assert.equal(listed.uses, 1);
    const second = await request(server.realmUrl, 'POST', '/api/auth/central', { body: { token: await centralToken(server), inviteCode: invite.code } });
    assert.equal(second.status, 410);
  });

  test('display names lose hidden characters and may not pose as another member\'s user name', async () => {
    const member = await registerLocalUser(server, 'named');
    const other = await registerLocalUser(server, 'someone');
    const cases: [string, number, string | null][] = [
      ['Bo\u200Bb\u0007 \u202EThe\u2066 Builder', 200, 'Bob The Builder'],
      ['\u200B\u200F\u3164', 200, null],
      ['family 👨\u200D👩\u200D👧', 200, 'family 👨\u200D👩\u200D👧'],
      [member.username, 200, member.username],
      ['ad\u200Bmin', 409, null],
      [other.username.toUpperCase(), 409, null],
    ];
    for (const [wanted, status, shown] of cases) {
      for (const [method, path, body] of [
        ['PUT', '/api/profile/me', { display_name: wanted }],
        ['PUT', '/api/profile/me/display-name', { displayName: wanted }],
      ] as const) {
        await request(server.realmUrl, 'DELETE', '/api/profile/me/display-name', { token: member.token });
        const answer = await request(server.realmUrl, method, path, { token: member.token, body });
        assert.equal(answer.status, status, `${path} ${JSON.stringify(wanted)}`);
        const profile = (await request(server.realmUrl, 'GET', `/api/profile/${member.user.id}`, { token: owner.token })).body;
        assert.equal(profile.display_name, shown, `${path} ${JSON.stringify(wanted)}`);
      }
    }
  });

  test('a 5,000-deep JSON body and malformed percent-escapes are 400s, not server errors', async () => {
    const deepArray = '['.repeat(5000) + ']'.repeat(5000);
    const deepObject = '{"a":'.repeat(5000) + '1' + '}'.repeat(5000);
    const json = { 'content-type': 'application/json' };
    for (const [base, path, rawBody] of [
      [server.realmUrl, '/api/auth/login', deepArray],
      [server.realmUrl, '/api/threads', `{"channelId":${deepArray.replace('[]', '[1]')},"name":"x"}`],
      [server.realmUrl, '/api/channels', deepObject],
      [server.centralUrl, '/api/login', deepObject],
    ]) {
      const answer = await request(base, 'POST', path, { token: owner.token, rawBody, headers: json });
      assert.equal(answer.status, 400, `${path}: ${JSON.stringify(answer.body)}`);
      assert.equal(typeof answer.body.error, 'string');
    }
    for (const path of ['/api/channels/%E0%A4%A', '/uploads/chat/%ZZ']) {
      const answer = await request(server.realmUrl, 'GET', path, { token: owner.token });
      assert.equal(answer.status, 400, path);
      assert.equal(typeof answer.body.error, 'string');
    }
    const embed = await request(server.realmUrl, 'GET', `/api/embeds?url=${encodeURIComponent('http://example.invalid/%E0%A4%A')}`, { token: owner.token });
    assert.equal(embed.status, 200);
    assert.equal(embed.body.embed.title, '%E0%A4%A');
    assert.ok(server.isRunning());
  });
});
