// The headless command host as a script would use it: JSON lines in and out.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { binDir, freshHome } from '../support/desktop.mjs';

function runHost(input, home) {
  return new Promise((resolve) => {
    const host = spawn(path.join(binDir, 'wrenhold-host'), [], {
      env: { ...process.env, XDG_CONFIG_HOME: home.config, XDG_STATE_HOME: home.state },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    let stdout = '';
    host.stdout.on('data', (d) => { stdout += d; });
    host.on('exit', (code) => resolve({ code, stdout, lines: stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l)) }));
    host.stdin.end(input);
  });
}

describe('headless command host', () => {
  it('prints the version line exactly', async () => {
    const home = freshHome();
    const { code, stdout } = await runHost('{"id":1,"cmd":"get_app_version","args":{}}\n', home);
    assert.equal(code, 0);
    assert.equal(stdout, '{"id":1,"result":{"version":"1.8.1"}}\n');
    home.cleanup();
  });

  it('writes all five settings keys in order when a setter runs in an empty config folder', async () => {
    const home = freshHome();
    const { code, lines } = await runHost('{"id":7,"cmd":"set_minimize_to_tray","args":{"enabled":false}}\n', home);
    assert.equal(code, 0);
    assert.deepEqual(lines, [{ id: 7, result: { ok: true, supported: true, enabled: false } }]);
    const file = readFileSync(path.join(home.config, 'app.wrenhold.desktop/desktop-settings.json'), 'utf8');
    assert.equal(file, [
      '{',
      '  "minimizeToTray": false,',
      '  "openLinksInApp": false,',
      '  "updateChannel": "stable",',
      '  "screenShareVideoEncoding": null,',
      '  "gameActivityEnabled": false',
      '}',
    ].join('\n'));
    home.cleanup();
  });

  it('answers every line once, keeps going after bad lines, honours sleep, and prints events', async () => {
    const home = freshHome();
    const input = [
      'this is not json',
      '{"id":"a","cmd":"no_such_command"}',
      '{"id":"b","cmd":"set_open_links_in_app","args":{"enabled":"yes"}}',
      '{"sleep":50}',
      '{"id":"c","cmd":"fix_screenshare_firewall_rule"}',
      '{"id":"d"}',
      '',
      '{"id":"e","cmd":"get_open_on_startup"}',
    ].join('\n');
    const { code, lines } = await runHost(input, home);
    assert.equal(code, 0);
    const answers = lines.filter((l) => 'id' in l);
    assert.deepEqual(answers.map((l) => l.id), [null, 'a', 'b', 'c', 'd', 'e']);
    assert.match(answers[1].error, /no_such_command/);
    assert.match(answers[2].error, /enabled/);
    assert.equal(answers[3].result.ok, false);
    assert.deepEqual(answers[5].result, { supported: true, enabled: false });
    const events = lines.filter((l) => 'event' in l);
    assert.equal(events.length, 1);
    assert.equal(events[0].event, 'screenshare-firewall-rule-status');
    home.cleanup();
  });
});
