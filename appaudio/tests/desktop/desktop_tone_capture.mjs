// Application audio end to end in the desktop window: the real desktop
// program on a private X display starts the real helper against a private
// PulseAudio daemon, and the page's onAppAudioCaptureData callback receives
// decoded chunks whose samples hold the tone the target process plays.
//
// Usage: WRENHOLD_BIN=<folder with WrenholdDesktop and WrenholdAppAudioCapture>
//        node appaudio/tests/desktop/desktop_tone_capture.mjs
// Exits 0 on success, 1 on failure, 77 when something it needs is missing.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  binDir, freshHome, launchDesktop, startXvfb, stopChild, waitFor,
} from '../../../tests/e2e/support/desktop.mjs';

const RATE = 48000;
const SKIP = 77;

function toneWav(file, frequency, seconds) {
  const frames = RATE * seconds;
  const data = Buffer.alloc(frames * 4);
  for (let i = 0; i < frames; i += 1) {
    const value = Math.round(0.5 * 32767 * Math.sin((2 * Math.PI * frequency * i) / RATE));
    data.writeInt16LE(value, i * 4);
    data.writeInt16LE(value, i * 4 + 2);
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0); header.writeUInt32LE(36 + data.length, 4); header.write('WAVE', 8);
  header.write('fmt ', 12); header.writeUInt32LE(16, 16); header.writeUInt16LE(1, 20); header.writeUInt16LE(2, 22);
  header.writeUInt32LE(RATE, 24); header.writeUInt32LE(RATE * 4, 28); header.writeUInt16LE(4, 32);
  header.writeUInt16LE(16, 34); header.write('data', 36); header.writeUInt32LE(data.length, 40);
  writeFileSync(file, Buffer.concat([header, data]));
}

function check(condition, message) {
  if (!condition) throw new Error(message);
  console.log(`ok - ${message}`);
}

// Runs in the page: collects what the bridge hands to the callbacks.
const collect = `(() => {
  const seen = { data: [], status: [], stopped: [] };
  window.__appAudio = seen;
  window.electron.onAppAudioCaptureData((p) => seen.data.push(p));
  window.electron.onAppAudioCaptureStatus((p) => seen.status.push(p));
  window.electron.onAppAudioCaptureStopped((p) => seen.stopped.push(p));
  return true;
})()`;

// Runs in the page: channel 0 of the session's chunks, measured at two frequencies.
const analyse = (captureId) => `(() => {
  const chunks = window.__appAudio.data.filter((p) => p.captureId === ${JSON.stringify(captureId)});
  const allBuffers = chunks.every((p) => p.chunk instanceof ArrayBuffer && p.chunk.byteLength % 8 === 0);
  const left = [];
  for (const p of chunks) {
    const floats = new Float32Array(p.chunk);
    for (let i = 0; i < floats.length; i += 2) left.push(floats[i]);
  }
  const samples = left.slice(${RATE / 5});
  const power = (frequency) => {
    const c = 2 * Math.cos(2 * Math.PI * frequency / ${RATE});
    let s1 = 0, s2 = 0;
    for (const x of samples) { const s = x + c * s1 - s2; s2 = s1; s1 = s; }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / (samples.length * samples.length);
  };
  const rms = Math.sqrt(samples.reduce((sum, x) => sum + x * x, 0) / Math.max(samples.length, 1));
  return { chunks: chunks.length, allBuffers, frames: samples.length, rms, p440: power(440), p1000: power(1000) };
})()`;

async function main() {
  for (const program of ['WrenholdDesktop', 'WrenholdAppAudioCapture']) {
    if (!existsSync(path.join(binDir, program))) {
      console.log(`skip: ${program} is not in ${binDir}`);
      return SKIP;
    }
  }
  for (const tool of ['pulseaudio', 'pactl', 'paplay', 'Xvfb']) {
    if (spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0) {
      console.log(`skip: ${tool} is not installed`);
      return SKIP;
    }
  }

  const home = freshHome();
  const pulse = { PULSE_SERVER: `unix:${path.join(home.runtime, 'pulse', 'native')}` };
  const audioEnv = { ...process.env, XDG_RUNTIME_DIR: home.runtime, HOME: home.root };
  const children = [];
  let xvfb;
  let app;
  try {
    children.push(spawn('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '-n',
      '--load=module-native-protocol-unix', '--load=module-null-sink sink_name=test rate=48000'],
    { env: audioEnv, stdio: 'ignore' }));
    await waitFor(() => spawnSync('pactl', ['list', 'short', 'sinks'], { env: { ...audioEnv, ...pulse } })
      .stdout?.toString().includes('test'), { what: 'the PulseAudio daemon' });

    const players = {};
    for (const frequency of [440, 1000]) {
      const file = path.join(home.root, `tone${frequency}.wav`);
      toneWav(file, frequency, 30);
      players[frequency] = spawn('paplay', [file], { env: { ...audioEnv, ...pulse }, stdio: 'ignore' });
      children.push(players[frequency]);
    }
    await sleep(500);

    xvfb = await startXvfb();
    const sandbox = process.getuid?.() === 0 ? { QTWEBENGINE_DISABLE_SANDBOX: '1' } : {};
    app = await launchDesktop(xvfb.display, home, { ...pulse, ...sandbox });

    check((await app.evaluate(collect)).value === true, 'the page subscribes to the capture events');
    await sleep(500); // registrations settle asynchronously
    const support = (await app.evaluate('window.electron.getDesktopAudioCaptureSupport()')).value;
    check(support.appAudio.available === true, `the desktop finds the helper (${support.appAudio.helperPath})`);

    const started = (await app.evaluate(
      `window.electron.startAppAudioCapture({ processId: ${players[440].pid} })`)).value;
    check(started.ok === true, `capture ${started.captureId} starts`);
    await sleep(2500);
    check((await app.evaluate(`window.electron.stopAppAudioCapture(${JSON.stringify(started.captureId)})`))
      .value.ok === true, 'stop answers ok');
    await waitFor(async () => (await app.evaluate('window.__appAudio.stopped.length')).value === 1,
      { what: 'the stopped event' });
    await sleep(300);

    const result = (await app.evaluate(analyse(started.captureId))).value;
    console.log(`   ${JSON.stringify(result)}`);
    check(result.chunks > 0 && result.allBuffers, 'every data event reaches the page with a decoded chunk of whole frames');
    check(result.frames > RATE, 'more than a second of samples arrived');
    check(result.rms > 0.1 && result.p440 > 100 * result.p1000, 'the samples hold 440 Hz and not 1000 Hz');
    console.log('passed');
    return 0;
  } finally {
    await app?.stop();
    await xvfb?.stop();
    for (const child of children.reverse()) await stopChild(child);
    home.cleanup();
  }
}

main().then((code) => process.exit(code), (error) => {
  console.error(`FAILED: ${error.message}`);
  process.exit(1);
});
