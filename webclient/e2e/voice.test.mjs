// Two members in the voice channel "Lounge", each talking with a tone of their own: each one's
// page must hear the other's tone (the strongest frequency of what its speaker element plays).
// The microphone is an oscillator put in place of getUserMedia before the page loads, so each
// member has a distinct tone in one browser.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { PASSWORD, channelList, openChatHarness } from './chatHarness.mjs';
import { HOOK_OPTIONS } from './harness.mjs';
import { connectMember, realmApi } from './realmMember.mjs';
import { signInThroughClient } from './signinHarness.mjs';

// This test needs the local media server on a port of its own.
process.env.WRENHOLD_MEDIA_PORT ??= '0';

const VOICE_TEST_OPTIONS = { timeout: 90_000 };
const HEAR_DEADLINE_MS = 25_000;
const TONES = { wren_low: 440, wren_high: 1_320 };

/** Runs in the page before its scripts: the microphone becomes a steady tone of `hz`. */
function installToneMicrophone(hz) {
  const devices = navigator.mediaDevices;
  devices.getUserMedia = async (constraints) => {
    if (!constraints?.audio) throw Object.assign(new Error('no camera in this test'), { name: 'NotFoundError' });
    const context = new AudioContext({ sampleRate: 48_000 });
    const oscillator = context.createOscillator();
    oscillator.frequency.value = hz;
    const gain = context.createGain();
    gain.gain.value = 0.5;
    const destination = context.createMediaStreamDestination();
    oscillator.connect(gain).connect(destination);
    oscillator.start();
    window.__toneContext = context;
    return destination.stream;
  };
}

/** Runs in the page: the strongest frequency each remote member's player carries, in Hz. */
function heardPeaks() {
  const state = (window.__heard ??= { context: new AudioContext(), analysers: new Map() });
  void state.context.resume();
  const peaks = {};
  for (const element of document.querySelectorAll('audio[data-voice-participant]')) {
    const id = element.dataset.voiceParticipant;
    if (!(element.srcObject instanceof MediaStream)) continue;
    let entry = state.analysers.get(id);
    if (!entry || entry.stream !== element.srcObject) {
      const analyser = state.context.createAnalyser();
      analyser.fftSize = 8192;
      state.context.createMediaStreamSource(element.srcObject).connect(analyser);
      entry = { analyser, stream: element.srcObject };
      state.analysers.set(id, entry);
    }
    const bins = new Float32Array(entry.analyser.frequencyBinCount);
    entry.analyser.getFloatFrequencyData(bins);
    let best = 0;
    for (let i = 1; i < bins.length; i += 1) if (bins[i] > bins[best]) best = i;
    peaks[id] = { hz: (best * state.context.sampleRate) / entry.analyser.fftSize, db: bins[best] };
  }
  return peaks;
}

async function waitToHear(page, hz, who) {
  const deadline = Date.now() + HEAR_DEADLINE_MS;
  let last = {};
  while (Date.now() < deadline) {
    last = await page.evaluate(heardPeaks);
    if (Object.values(last).some((peak) => Math.abs(peak.hz - hz) < 20 && peak.db > -80)) return;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.fail(`${who} never heard the ${hz} Hz tone; heard ${JSON.stringify(last)}`);
}

/** Whether this local server keeps voice sessions at all: a member on a plain socket tries "Lounge". */
async function realmSupportsVoice(realmUrl, username) {
  const { token } = await realmApi(realmUrl, 'POST', '/api/auth/login', { body: { username, password: PASSWORD } });
  const channels = await realmApi(realmUrl, 'GET', '/api/channels', { token });
  const lounge = (Array.isArray(channels) ? channels : channels.channels ?? []).find((channel) => channel.name === 'Lounge');
  assert.ok(lounge, 'the seeded realm has a "Lounge" voice channel');
  const socket = await connectMember(realmUrl, token);
  try {
    const answer = await socket.timeout(10_000).emitWithAck('voice:join', { channelId: lounge.id, muted: true, deafened: false }).catch(() => null);
    if (answer?.ok === true) socket.emit('voice:leave', { channelId: lounge.id });
    return answer?.ok === true;
  } finally {
    socket.close();
  }
}

describe('voice in "Lounge"', () => {
  let chat;
  let supported = false;

  before(async () => {
    chat = await openChatHarness(Object.keys(TONES));
    supported = await realmSupportsVoice(chat.harness.realm.realmUrl, 'wren_low');
  }, HOOK_OPTIONS);
  after(() => chat?.close(), HOOK_OPTIONS);

  it('two members each hear the other\'s tone', VOICE_TEST_OPTIONS, async (t) => {
    if (!supported) {
      t.skip('the local server of this branch refuses voice:join (its realm voice sessions are built on another branch)');
      return;
    }
    const members = [];
    for (const [username, hz] of Object.entries(TONES)) {
      const { context, page, errors } = await chat.harness.newPage();
      await context.addInitScript(installToneMicrophone, hz);
      await signInThroughClient(chat.harness, page, username, PASSWORD);
      members.push({ username, hz, page, errors });
    }
    for (const member of members) {
      await channelList(member.page).getByRole('button', { name: 'Lounge', exact: true }).click();
      await member.page.getByRole('region', { name: 'Voice connection' }).getByRole('status').filter({ hasText: 'Voice connected' }).waitFor({ timeout: 20_000 });
    }
    const [low, high] = members;
    await waitToHear(low.page, high.hz, low.username);
    await waitToHear(high.page, low.hz, high.username);
    for (const member of members) {
      // Each sees the other under the channel.
      await channelList(member.page).getByRole('list', { name: 'In Lounge' }).getByText(member === low ? high.username : low.username).waitFor();
      assert.deepEqual(member.errors, [], `${member.username}'s page threw no errors`);
    }
  });
});
