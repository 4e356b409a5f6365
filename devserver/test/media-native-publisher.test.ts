// The desktop's own launcher and WHIP sink publishing into a room of this media server: the
// stream key travels in the endpoint's path as the publisher sends it, and the launcher's
// end of stream deletes the resource. Needs the desktop build (WRENHOLD_BIN), which
// `./wrenhold test` provides.
import assert from 'node:assert/strict';
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { channelByName, loginAdmin, request, startServer, type TestServer } from './harness.js';
import { mediaUrlOf } from './media-signal.js';

const bundle = process.env.WRENHOLD_BIN ? join(process.env.WRENHOLD_BIN, 'gstreamer/linux-x86_64') : '';
const launcher = bundle && join(bundle, 'bin/WrenholdStreamer');
const missing = !launcher || !existsSync(launcher) ? 'the desktop build is missing (set WRENHOLD_BIN)' : false;

async function until<T>(what: string, probe: () => Promise<T | null | undefined | false>, timeoutMs = 20_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

describe('the desktop publisher into a media room', { skip: missing }, () => {
  let server: TestServer;
  let child: ChildProcess | null = null;

  before(async () => {
    server = await startServer();
  });

  after(async () => {
    child?.kill('SIGKILL');
    await server?.stop();
  });

  test('publishes H.264 into the channel\'s room and leaves it on end of stream', async () => {
    const admin = await loginAdmin(server);
    const lounge = await channelByName(server, admin.token, 'Lounge');
    const answer = await request(server.realmUrl, 'POST', '/api/media/ingress/whip', {
      token: admin.token,
      body: { context: 'voice', channelId: lounge.id, video: { height: 360, fps: 30, bitrate: 1_000_000, simulcast: false } },
    });
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    const { whip } = answer.body;
    // The publisher's endpoint: the URL, a slash and the percent-encoded key.
    const endpoint = `${whip.url}/${encodeURIComponent(whip.streamKey)}`;
    const pipeline = [
      '-e', 'videotestsrc', 'is-live=true', '!', 'video/x-raw,width=640,height=360,framerate=30/1', '!',
      'x264enc', 'tune=zerolatency', 'speed-preset=ultrafast', 'key-int-max=30', '!', 'video/x-h264,profile=constrained-baseline', '!',
      'rtph264pay', 'pt=96', 'config-interval=-1', '!', 'application/x-rtp,media=video,encoding-name=H264,payload=96,clock-rate=90000', '!',
      'whipsink', 'timeout=15',
    ];
    let output = '';
    const launched = spawn(launcher, pipeline, {
      env: { ...process.env, WRENHOLD_WHIP_ENDPOINT: endpoint, WRENHOLD_WHIP_ICE_LOCAL_ADDRESS: '127.0.0.1', GST_PLUGIN_PATH: join(bundle, 'lib/gstreamer-1.0') },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    child = launched;
    launched.stdout?.on('data', (chunk) => (output += chunk));
    launched.stderr?.on('data', (chunk) => (output += chunk));
    const exited = new Promise<number | null>((resolve) => launched.on('exit', (code) => resolve(code)));

    const inspect = async () => (await fetch(`${mediaUrlOf(server)}/inspect`)).json() as Promise<{ rooms: any[] }>;
    const track = await until('H.264 packets from the launcher in the room', async () => {
      const room = (await inspect()).rooms.find((candidate) => candidate.name === `voice:${lounge.id}`);
      const ingress = room?.participants.find((p: any) => p.identity.startsWith('wrenhold-ingress:'));
      const video = ingress?.tracks.find((t: any) => t.source === 'SCREEN_SHARE' && t.counters.packetsIn > 100);
      return video ?? (launched.exitCode !== null ? Promise.reject(new Error(`the launcher ended early:\n${output}`)) : null);
    });
    assert.equal(track.mimeType, 'video/h264');
    assert.ok(!output.includes(whip.streamKey), 'the launcher never prints the stream key');

    launched.kill('SIGINT');
    const code = await Promise.race([exited, new Promise<'hung'>((resolve) => setTimeout(() => resolve('hung'), 10_000))]);
    assert.equal(code, 0, output);
    child = null;
    await until('the room to empty after the DELETE', async () => (await inspect()).rooms.every((room) => room.participants.length === 0), 5000);
  });
});
