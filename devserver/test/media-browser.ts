import { createServer, type Server } from 'node:http';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';

/** The media client library of the web client, loaded into test pages as the web client loads it. */
const clientLibrary = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'webclient', 'node_modules', 'livekit-client', 'dist', 'livekit-client.umd.js');

const CHROMIUM_PATH = process.env.WRENHOLD_CHROMIUM || '/usr/bin/chromium';
const FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--allow-loopback-in-peer-connection', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
  '--autoplay-policy=no-user-gesture-required',
];

/** A browser with fake devices and a page origin on 127.0.0.1 that serves the client library. */
export interface MediaBrowser {
  browser: Browser;
  pageUrl: string;
  newPage(): Promise<Page>;
  close(): Promise<void>;
}

export async function openMediaBrowser(): Promise<MediaBrowser> {
  const library = readFileSync(clientLibrary);
  const server: Server = createServer((request, response) => {
    if (request.url === '/client.js') response.writeHead(200, { 'content-type': 'text/javascript' }).end(library);
    else response.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>media test</title><script src="/client.js"></script>');
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  const pageUrl = `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}/`;
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: FLAGS });
  let pages = 0;
  return {
    browser,
    pageUrl,
    async newPage() {
      const context = await browser.newContext();
      context.setDefaultTimeout(15_000);
      const page = await context.newPage();
      const number = ++pages;
      if (process.env.MEDIA_TEST_LOG) page.on('console', (message) => process.stdout.write(`[page ${number}] ${message.type()}: ${message.text()}\n`));
      await page.goto(pageUrl);
      await page.evaluate(installPageHelpers);
      return page;
    },
    async close() {
      await browser.close().catch(() => undefined);
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}

/**
 * Runs in the page: joins a room with a tone of its own as the microphone and keeps what
 * arrives (remote audio through an analyser, data messages, events) where tests can read it.
 */
function installPageHelpers(): void {
  const w = window as any;
  const LK = w.LivekitClient;
  const state: any = { events: [], data: [], analysers: {}, videos: {}, room: null, tone: null, audio: null };
  w.media = {
    state,
    async join(url: string, token: string, toneHz: number) {
      const audio = new AudioContext({ sampleRate: 48000 });
      await audio.resume();
      const oscillator = audio.createOscillator();
      oscillator.frequency.value = toneHz;
      const gain = audio.createGain();
      gain.gain.value = 0.5;
      const destination = audio.createMediaStreamDestination();
      oscillator.connect(gain).connect(destination);
      oscillator.start();
      state.audio = audio;
      const room = new LK.Room({ adaptiveStream: false, dynacast: false });
      state.room = room;
      const note = (name: string, detail: any = null) => state.events.push({ name, detail, at: Date.now() });
      room.on(LK.RoomEvent.ParticipantConnected, (p: any) => note('participantConnected', p.identity));
      room.on(LK.RoomEvent.ParticipantDisconnected, (p: any) => note('participantDisconnected', p.identity));
      room.on(LK.RoomEvent.Reconnecting, () => note('reconnecting'));
      room.on(LK.RoomEvent.Reconnected, () => note('reconnected'));
      room.on(LK.RoomEvent.SignalReconnecting, () => note('signalReconnecting'));
      room.on(LK.RoomEvent.Disconnected, (reason: any) => note('disconnected', reason));
      room.on(LK.RoomEvent.TrackMuted, (pub: any, p: any) => note('trackMuted', `${p.identity}:${pub.source}`));
      room.on(LK.RoomEvent.TrackUnpublished, (pub: any, p: any) => note('trackUnpublished', `${p.identity}:${pub.source}`));
      room.on(LK.RoomEvent.TrackUnmuted, (pub: any, p: any) => note('trackUnmuted', `${p.identity}:${pub.source}`));
      room.on(LK.RoomEvent.ActiveSpeakersChanged, (speakers: any[]) => note('speakers', speakers.map((s) => s.identity)));
      room.on(LK.RoomEvent.DataReceived, (payload: Uint8Array, participant: any, _kind: any, topic: any) => {
        state.data.push({ text: new TextDecoder().decode(payload), from: participant?.identity ?? null, topic: topic ?? null });
      });
      room.on(LK.RoomEvent.TrackSubscribed, (track: any, pub: any, participant: any) => {
        note('trackSubscribed', `${participant.identity}:${pub.source}`);
        const key = `${participant.identity}:${pub.source}`;
        if (track.kind === 'audio') {
          const element = track.attach();
          element.muted = true;
          document.body.appendChild(element);
          const source = audio.createMediaStreamSource(new MediaStream([track.mediaStreamTrack]));
          const analyser = audio.createAnalyser();
          analyser.fftSize = 8192;
          source.connect(analyser);
          state.analysers[key] = analyser;
        } else {
          const element = track.attach();
          element.muted = true;
          document.body.appendChild(element);
          state.videos[key] = element;
        }
      });
      await room.connect(url, token, { autoSubscribe: true });
      const mic = new LK.LocalAudioTrack(destination.stream.getAudioTracks()[0], undefined, false);
      await room.localParticipant.publishTrack(mic, { name: 'wrenhold:voice:processed-mic', source: LK.Track.Source.Microphone, stream: 'voice', dtx: false, red: false });
      return { sid: room.localParticipant.sid, identity: room.localParticipant.identity };
    },
    /** The strongest frequency heard from a remote audio track and its level in dB. */
    peak(key: string) {
      const analyser = state.analysers[key];
      if (!analyser) return null;
      const bins = new Float32Array(analyser.frequencyBinCount);
      analyser.getFloatFrequencyData(bins);
      let best = 0;
      for (let i = 1; i < bins.length; i++) if (bins[i] > bins[best]) best = i;
      return { hz: (best * state.audio.sampleRate) / analyser.fftSize, db: bins[best] };
    },
    videoSize(key: string) {
      const element = state.videos[key];
      return element ? { width: element.videoWidth, height: element.videoHeight } : null;
    },
    remoteSids() {
      return [...state.room.remoteParticipants.values()].map((p: any) => ({ identity: p.identity, sid: p.sid, tracks: [...p.trackPublications.values()].map((t: any) => ({ source: t.source, muted: t.isMuted, sid: t.trackSid })) }));
    },
    async send(text: string, options: any) {
      await state.room.localParticipant.publishData(new TextEncoder().encode(text), options);
    },
    /** Sends a message whose packet claims to come from someone else. */
    async sendForged(text: string, claimedIdentity: string) {
      const engine = state.room.engine;
      const send = engine.sendDataPacket.bind(engine);
      engine.sendDataPacket = (packet: any, kind: any) => {
        packet.participantIdentity = claimedIdentity;
        if (packet.value?.case === 'user') packet.value.value.participantIdentity = claimedIdentity;
        return send(packet, kind);
      };
      try {
        await state.room.localParticipant.publishData(new TextEncoder().encode(text), { reliable: true, topic: 'forged' });
      } finally {
        engine.sendDataPacket = send;
      }
    },
    async setMicMuted(muted: boolean) {
      const publication = state.room.localParticipant.getTrackPublication(LK.Track.Source.Microphone);
      if (muted) await publication.mute();
      else await publication.unmute();
    },
    async camera(on: boolean) {
      await state.room.localParticipant.setCameraEnabled(on);
    },
    async unpublishCamera() {
      const publication = state.room.localParticipant.getTrackPublication(LK.Track.Source.Camera);
      await state.room.localParticipant.unpublishTrack(publication.track);
    },
    setSubscribed(identity: string, source: string, subscribed: boolean) {
      const participant = [...state.room.remoteParticipants.values()].find((p: any) => p.identity === identity);
      participant.getTrackPublication(source).setSubscribed(subscribed);
    },
    async dropSignal() {
      await state.room.simulateScenario('signal-reconnect');
    },
    async leave() {
      await state.room?.disconnect();
    },
  };
}

/** Polls a page-side expression until it returns something truthy, or fails naming what was awaited. */
export async function waitInPage<T>(page: Page, what: string, probe: () => Promise<T | null | undefined | false>, timeoutMs = 15_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let last: unknown = null;
  while (Date.now() < deadline) {
    const value = await probe();
    if (value) return value;
    last = value;
    await page.waitForTimeout(200);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}
