// The media permission policy of the main window: microphone requests from
// our own pages are granted without a prompt, others are left to the engine.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, it } from 'node:test';
import { freshHome, launchDesktop, startXvfb } from '../support/desktop.mjs';

let xvfb;
let server;
before(async () => {
  xvfb = await startXvfb();
  server = http.createServer((request, response) => response.end('<!doctype html><title>elsewhere</title>'));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
});
after(async () => {
  server?.close();
  await xvfb?.stop();
});

// Settles within the time given: the number of audio tracks, or "pending".
const microphoneRequest = (ms) => `Promise.race([
  navigator.mediaDevices.getUserMedia({ audio: true }).then((s) => s.getAudioTracks().length, (e) => 'refused: ' + e.name),
  new Promise((r) => setTimeout(() => r('pending'), ${ms})),
])`;

it('grants the microphone to the asset origin and not to another origin', async () => {
  const home = freshHome();
  // A fake capture device stands in for the sound card this machine lacks.
  const app = await launchDesktop(xvfb.display, home, { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' });
  try {
    assert.deepEqual(await app.evaluate(microphoneRequest(10000)), { value: 1 });

    const elsewhere = `http://127.0.0.1:${server.address().port}/`;
    await app.control({ op: 'eval', js: `location.href = ${JSON.stringify(elsewhere)}; 0` });
    await new Promise((r) => setTimeout(r, 1500));
    const other = await app.evaluate(microphoneRequest(3000));
    assert.notEqual(other.value, 1);
  } finally {
    await app.stop();
    home.cleanup();
  }
});
