// Every command of the bridge contract sent to the real command table in the
// headless host: what the bridge calls must be a command the shell knows, and it
// must take the argument objects the bridge sends and answer with the type the
// contract gives its result.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { describe, it } from 'node:test';
import { commandMembers, contractTypes } from '../bridge/contract.mjs';
import { binDir, freshHome } from '../support/desktop.mjs';
import { shapeProblems } from './result-shape.mjs';

const HOST_DEADLINE_MS = 60_000;
const UNKNOWN_PROBE = 'no_such_command_in_the_contract';

// Commands that act on the desktop or the machine: windows, links, child
// processes, a listening port. They are sent without their arguments, which the
// shell rejects before the command runs; that answer still shows the command is
// known. Those that take no argument cannot be probed that way and are left to
// the command table's own contract test.
const actsOnTheDesktop = new Set([
  'native_whip_publisher_start',
  'app_audio_capture_start',
  'open_external_url',
  'open_passkey_window',
  'embed_login_open',
  'obs_overlay_set_enabled',
  'set_window_fullscreen',
  'open_screenshare_wizard',
  'app_relaunch',
  'theater_youtube_cookie_open',
]);
// Ends the host, so it goes last.
const QUIT = 'quit_app';

// Runs the host over the given lines; resolves with its answers by id, or
// rejects when it has not ended by the deadline.
function runHost(lines, home) {
  return new Promise((resolve, reject) => {
    const host = spawn(path.join(binDir, 'wrenhold-host'), [], {
      env: { ...process.env, XDG_CONFIG_HOME: home.config, XDG_STATE_HOME: home.state },
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    let stdout = '';
    const timer = setTimeout(() => {
      host.kill('SIGKILL');
      reject(new Error(`wrenhold-host did not end within ${HOST_DEADLINE_MS} ms; it printed:\n${stdout}`));
    }, HOST_DEADLINE_MS);
    host.stdout.on('data', (data) => {
      stdout += data;
    });
    host.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    host.on('exit', (code) => {
      clearTimeout(timer);
      const answers = new Map();
      for (const line of stdout.split('\n').filter(Boolean).map((text) => JSON.parse(text))) {
        if ('id' in line) answers.set(line.id, line);
      }
      resolve({ code, answers });
    });
    host.stdin.end(lines.map((line) => JSON.stringify(line)).join('\n') + '\n');
  });
}

function plannedCall(member) {
  if (member.command === QUIT) return { args: {}, expect: 'result' };
  if (actsOnTheDesktop.has(member.command)) {
    const firstKey = Object.keys(member.sends)[0];
    return firstKey === undefined ? null : { args: {}, expect: 'missing', key: firstKey };
  }
  return { args: member.sends, expect: 'result' };
}

describe('bridge contract against the headless host', () => {
  it('finds every command the shell provides, with the arguments the bridge sends', async () => {
    const planned = commandMembers
      .map((member) => ({ member, call: plannedCall(member) }))
      .filter(({ call }) => call !== null)
      .sort((a, b) => (a.member.command === QUIT) - (b.member.command === QUIT));
    const lines = [
      { id: UNKNOWN_PROBE, cmd: UNKNOWN_PROBE, args: {} },
      ...planned.map(({ member, call }) => ({ id: member.command, cmd: member.command, args: call.args })),
    ];

    const home = freshHome();
    try {
      const { code, answers } = await runHost(lines, home);
      assert.equal(code, 0);
      // The host's own wording for an unknown command, with the name cut out.
      const unknownText = answers.get(UNKNOWN_PROBE)?.error;
      assert.ok(unknownText?.includes(UNKNOWN_PROBE), 'the host rejects an unknown command by name');
      const isUnknown = (answer, name) => answer?.error === unknownText.replaceAll(UNKNOWN_PROBE, name);

      for (const { member, call } of planned) {
        const answer = answers.get(member.command);
        const seen = `${member.name} -> ${member.command}: ${JSON.stringify(answer)}`;
        assert.ok(answer, `no answer for ${seen}`);
        if (!member.inCommandTable) {
          assert.ok(isUnknown(answer, member.command), `the contract says the shell lacks it, but ${seen}`);
        } else if (call.expect === 'missing') {
          assert.ok(!isUnknown(answer, member.command), `unknown command ${seen}`);
          assert.match(answer.error ?? '', new RegExp(`\\b${call.key}\\b`), seen);
        } else {
          assert.ok('result' in answer, seen);
          // What the web client's types promise must be what the shell answers.
          assert.deepEqual(shapeProblems(answer.result, member.result, contractTypes), [], seen);
        }
      }
    } finally {
      home.cleanup();
    }
  });
});

describe('result shape check', () => {
  const types = {
    Support: { platform: 'string', appAudio: 'Availability', 'reason?': 'string | null', '[extra: string]': 'unknown' },
    Availability: { available: 'boolean', 'helperPath?': 'string' },
    Channel: '{ channel: string }',
  };
  const cases = [
    { label: 'a nested interface', value: { platform: 'linux', appAudio: { available: true } }, type: 'Support', problems: 0 },
    { label: 'a boolean where an interface is promised', value: { platform: 'linux', appAudio: true }, type: 'Support', problems: 1 },
    { label: 'a missing required member', value: { appAudio: { available: false } }, type: 'Support', problems: 1 },
    { label: 'a wrong optional member', value: { platform: 'linux', appAudio: { available: true, helperPath: 3 } }, type: 'Support', problems: 1 },
    { label: 'null in a union with null', value: { platform: 'linux', appAudio: { available: true }, reason: null }, type: 'Support', problems: 0 },
    { label: 'a wrong array element', value: [{ available: true }, { available: 'yes' }], type: 'Availability[]', problems: 1 },
    { label: 'an intersection missing one side', value: { ok: true }, type: 'OkResult & Availability', problems: 1 },
    { label: 'a type text it does not read', value: 5, type: 'Record<string, string>', problems: 0 },
    { label: 'an alias to a text it does not read', value: 5, type: 'Channel', problems: 0 },
  ];
  for (const { label, value, type, problems } of cases) {
    it(`${problems === 0 ? 'accepts' : 'rejects'} ${label}`, () => {
      assert.equal(shapeProblems(value, type, { ...types, OkResult: { ok: 'boolean' } }).length, problems);
    });
  }
});
