import assert from 'node:assert/strict';
import { inspect } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { commandMembers } from './contract.mjs';
import { startHarness } from './harness.mjs';

// Calls whose argument handling is easy to get wrong: null for absent values
// (but not for other falsy ones), booleans by truthiness, and bare values that
// leave their key out when absent.
const argumentCases = [
  { method: 'getDesktopSources', call: [], command: 'desktop_sources', sends: { opts: null } },
  { method: 'getDesktopSources', call: [null], command: 'desktop_sources', sends: { opts: null } },
  { method: 'startAppAudioCapture', call: [undefined], command: 'app_audio_capture_start', sends: { opts: null } },
  { method: 'stopAppAudioCapture', call: [], command: 'app_audio_capture_stop', sends: { captureId: null } },
  { method: 'stopNativeWhipPublisher', call: [''], command: 'native_whip_publisher_stop', sends: { publisherId: '' } },
  { method: 'voiceDebugLog', call: [], command: 'voice_debug_log', sends: { entry: null } },
  { method: 'clientDebugLog', call: [0], command: 'client_debug_log', sends: { entry: 0 } },
  { method: 'setScreenShareVideoEncoding', call: [], command: 'set_screen_share_video_encoding', sends: { config: null } },
  { method: 'setUpdateChannel', call: [], command: 'set_update_channel', sends: {} },
  { method: 'setUpdateChannel', call: [null], command: 'set_update_channel', sends: { channel: null } },
  { method: 'setUpdateChannel', call: [''], command: 'set_update_channel', sends: { channel: '' } },
  { method: 'openExternal', call: [], command: 'open_external_url', sends: {} },
  { method: 'openPasskeyWindow', call: [undefined], command: 'open_passkey_window', sends: {} },
  { method: 'embedLoginOpen', call: [], command: 'embed_login_open', sends: {} },
  { method: 'embedLoginStatus', call: [42], command: 'embed_login_status', sends: { platform: 42 } },
  { method: 'setMinimizeToTray', call: ['yes'], command: 'set_minimize_to_tray', sends: { enabled: true } },
  { method: 'setMinimizeToTray', call: [0], command: 'set_minimize_to_tray', sends: { enabled: false } },
  { method: 'setOpenOnStartup', call: [], command: 'set_open_on_startup', sends: { enabled: false } },
  { method: 'setOpenLinksInApp', call: ['false'], command: 'set_open_links_in_app', sends: { enabled: true } },
  { method: 'setGameActivityEnabled', call: [null], command: 'set_game_activity_enabled', sends: { enabled: false } },
  { method: 'setVoiceDebugConsoleEnabled', call: [{}], command: 'set_voice_debug_console_enabled', sends: { enabled: true } },
  { method: 'setWindowFullscreen', call: [1], command: 'set_window_fullscreen', sends: { fullscreen: true } },
  { method: 'setWindowFullscreen', call: [], command: 'set_window_fullscreen', sends: { fullscreen: false } },
  { method: 'obsOverlaySetEnabled', call: [1], command: 'obs_overlay_set_enabled', sends: { enabled: true, port: null } },
  { method: 'obsOverlaySetEnabled', call: [0, 0], command: 'obs_overlay_set_enabled', sends: { enabled: false, port: 0 } },
  { method: 'obsOverlayUpdateState', call: [], command: 'obs_overlay_update_state', sends: { overlayState: null } },
  { method: 'getAppVersion', call: ['ignored'], command: 'get_app_version', sends: {} },
];

async function callAndRecord(page, method, call) {
  return page.evaluate(
    ([name, args]) => {
      window.__fakeShell.reset();
      const returned = window.electron[name](...args);
      const calls = window.__fakeShell.calls.map((recorded) => ({
        command: recorded.command,
        argCount: recorded.argCount,
        keys: recorded.args && typeof recorded.args === 'object' ? Object.keys(recorded.args) : null,
        args: recorded.args,
      }));
      return { calls, returnsShellPromise: returned === window.__fakeShell.lastInvokeResult() };
    },
    [method, call],
  );
}

describe('command methods', () => {
  let harness;
  let page;
  before(async () => {
    harness = await startHarness();
    page = await harness.openPage();
  });
  after(async () => {
    await harness.closePages();
    await harness.close();
  });

  it('call each command once with its argument object and return the shell promise itself', async () => {
    for (const member of commandMembers) {
      const seen = await callAndRecord(page, member.name, member.call);
      assert.deepEqual(
        seen,
        {
          calls: [{ command: member.command, argCount: 2, keys: Object.keys(member.sends), args: member.sends }],
          returnsShellPromise: true,
        },
        member.name,
      );
    }
  });

  for (const { method, call, command, sends } of argumentCases) {
    const shown = call.map((value) => inspect(value)).join(', ');
    it(`${method}(${shown}) sends ${inspect(sends)}`, async () => {
      const { calls } = await callAndRecord(page, method, call);
      assert.equal(calls.length, 1);
      assert.equal(calls[0].command, command);
      assert.deepEqual(calls[0].keys, Object.keys(sends));
      assert.deepEqual(calls[0].args, sends);
    });
  }

  it('passes the shell error text through as the rejection', async () => {
    const rejection = await page.evaluate(async () => {
      window.__fakeShell.rejectNextInvoke('missing required key channel for set_update_channel');
      try {
        await window.electron.setUpdateChannel();
        return 'resolved';
      } catch (error) {
        return error;
      }
    });
    assert.equal(rejection, 'missing required key channel for set_update_channel');
  });
});
