// The members of `window.electron` in their order, with the shell command or
// event each one uses, as the bridge contract lists them. Command members carry
// one ordinary call and the argument object the shell must receive for it;
// those are written here by hand, so they check the generated bridge script
// rather than repeat its rules.
import { readFileSync } from 'node:fs';

const contractFile = new URL('../../../shell/bridge/contract/bridge-contract.json', import.meta.url);
const contract = JSON.parse(readFileSync(contractFile, 'utf8'));
// The named result and payload types, by name.
export const contractTypes = contract.types ?? {};

const sourceOpts = { types: ['screen', 'window'], thumbnailSize: { width: 320, height: 180 } };
const publisherOpts = { sourceId: 'screen:0:0', fps: 60, whipUrl: 'https://realm.example/whip', streamKey: 'k' };
const captureOpts = { sourceId: 'window:4242:0' };
const encoding = { hardwareEncoding: true, encoderBackend: 'auto' };
const entry = { at: 1, level: 'info', message: 'joined' };
const overlayState = { channel: 'General', members: [{ id: 'u1', speaking: true }] };

const example = (call, sends) => ({ call, sends });
const noArguments = example([], {});

const examples = {
  getDesktopSources: example([sourceOpts], { opts: sourceOpts }),
  getDesktopAudioCaptureSupport: noArguments,
  startAppAudioCapture: example([captureOpts], { opts: captureOpts }),
  stopAppAudioCapture: example(['1700000000000-1'], { captureId: '1700000000000-1' }),
  getNativeWhipPublisherSupport: example([{ refresh: true }], { opts: { refresh: true } }),
  listScreenShareGpus: noArguments,
  listVideoCaptureDevices: noArguments,
  startNativeWhipPublisher: example([publisherOpts], { opts: publisherOpts }),
  stopNativeWhipPublisher: example(['1700000000000-2'], { publisherId: '1700000000000-2' }),
  getAppVersion: noArguments,
  openScreenshareWizard: noArguments,
  relaunchApp: noArguments,
  checkForUpdates: noArguments,
  queueNextUpdateInstall: noArguments,
  downgradeClient: noArguments,
  setUpdateChannel: example(['beta'], { channel: 'beta' }),
  getUpdateChannel: noArguments,
  getUpdateStatus: noArguments,
  getNextUpdateCheckAt: noArguments,
  setVoiceDebugConsoleEnabled: example([true], { enabled: true }),
  voiceDebugLog: example([entry], { entry }),
  clientDebugLog: example([entry], { entry }),
  getDebugLogPaths: noArguments,
  getAppMetrics: noArguments,
  getOpenOnStartup: noArguments,
  setOpenOnStartup: example([true], { enabled: true }),
  getMinimizeToTray: noArguments,
  setMinimizeToTray: example([false], { enabled: false }),
  fixScreenshareFirewallRule: noArguments,
  getOpenLinksInApp: noArguments,
  setOpenLinksInApp: example([true], { enabled: true }),
  getScreenShareVideoEncoding: noArguments,
  setScreenShareVideoEncoding: example([encoding], { config: encoding }),
  getGameActivityState: noArguments,
  setGameActivityEnabled: example([true], { enabled: true }),
  invalidateGameActivityCatalog: noArguments,
  quitApp: noArguments,
  installUpdate: noArguments,
  openExternal: example(['https://example.org/a?b=c'], { url: 'https://example.org/a?b=c' }),
  openPasskeyWindow: example(['https://realm.example/passkey'], { url: 'https://realm.example/passkey' }),
  obsOverlaySetEnabled: example([true, 3620], { enabled: true, port: 3620 }),
  obsOverlayUpdateState: example([overlayState], { overlayState }),
  embedLoginOpen: example(['twitch'], { platform: 'twitch' }),
  embedLoginStatus: example(['twitch'], { platform: 'twitch' }),
  embedLoginLogout: example(['twitch'], { platform: 'twitch' }),
  theaterYouTubeCookieOpen: noArguments,
  theaterYouTubeCookieStatus: noArguments,
  theaterYouTubeCookieExport: noArguments,
  theaterYouTubeCookieClear: noArguments,
  setWindowFullscreen: example([true], { fullscreen: true }),
  getWindowFullscreen: noArguments,
};

function toMember(member) {
  switch (member.kind) {
    case 'command': {
      const sample = examples[member.name];
      // A command added to the contract needs its example here before the
      // tests can call it.
      if (!sample) throw new Error(`tests/e2e/bridge/contract.mjs has no example call for ${member.name}`);
      return {
        name: member.name,
        kind: 'command',
        command: member.command,
        inCommandTable: member.inCommandTable ?? true,
        result: member.result,
        ...sample,
      };
    }
    case 'registration':
      return { name: member.name, kind: 'registration', event: member.event };
    default:
      return { name: member.name, kind: member.kind };
  }
}

export const bridgeMembers = contract.members.map(toMember);

const stale = Object.keys(examples).filter((name) => !bridgeMembers.some((member) => member.name === name));
if (stale.length > 0) throw new Error(`example calls for members the contract lacks: ${stale.join(', ')}`);

export const commandMembers = bridgeMembers.filter((member) => member.kind === 'command');
export const registrationMembers = bridgeMembers.filter((member) => member.kind === 'registration');
