import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Page } from 'playwright-core';
import { channelByName, closeSockets, connectSocket, emitWithAck, loginAdmin, registerLocalUser, request, startServer, type TestServer } from './harness.js';
import { type MediaBrowser, openMediaBrowser, waitInPage } from './media-browser.js';

const TEST = { timeout: 60_000 };
const HOOK = { timeout: 90_000 };

const mediaUrlOf = (server: TestServer) => /media listening on (\S+)/.exec(server.output())![1];

async function inspect(server: TestServer): Promise<any> {
  return (await request(mediaUrlOf(server), 'GET', '/inspect')).body;
}

const near = (hz: number, target: number) => Math.abs(hz - target) < 25;

describe('media rooms through the media client library in Chromium', () => {
  let server: TestServer;
  let browser: MediaBrowser;
  let alice: Page;
  let bob: Page;
  let aliceId: string;
  let bobId: string;
  let lounge: any;
  let adminToken: string;

  before(async () => {
    server = await startServer({ quiet: !process.env.MEDIA_TEST_LOG });
    browser = await openMediaBrowser();
    const admin = await loginAdmin(server);
    adminToken = admin.token;
    const other = await registerLocalUser(server, 'bob');
    lounge = await channelByName(server, admin.token, 'Lounge');
    const tokenFor = async (token: string) => {
      // A voice token is for members in the channel's voice session; the socket keeps them there for the whole file.
      const socket = await connectSocket(server.realmUrl, token);
      assert.equal((await emitWithAck(socket, 'voice:join', { channelId: lounge.id, muted: false, deafened: false })).ok, true);
      const answer = await request(server.realmUrl, 'POST', '/api/media/token', { token, body: { context: 'voice', channelId: lounge.id } });
      assert.equal(answer.status, 200, JSON.stringify(answer.body));
      return answer.body;
    };
    const aliceGrant = await tokenFor(admin.token);
    const bobGrant = await tokenFor(other.token);
    alice = await browser.newPage();
    bob = await browser.newPage();
    aliceId = aliceGrant.identity;
    bobId = bobGrant.identity;
    await alice.evaluate(({ url, token }) => (window as any).media.join(url, token, 440), { url: aliceGrant.url, token: aliceGrant.token });
    await bob.evaluate(({ url, token }) => (window as any).media.join(url, token, 1000), { url: bobGrant.url, token: bobGrant.token });
  }, HOOK);

  after(async () => {
    if (process.env.MEDIA_TEST_LOG) process.stdout.write(server.output() + JSON.stringify(await inspect(server), null, 1));
    await browser?.close();
    closeSockets();
    await server?.stop();
  }, HOOK);

  const peak = (page: Page, key: string) => page.evaluate((k) => (window as any).media.peak(k), key);

  test('each side hears the other one\'s tone, not its own', TEST, async () => {
    const atBob = await waitInPage(bob, 'alice\'s 440 Hz tone at bob', async () => {
      const heard = await peak(bob, `${aliceId}:microphone`);
      return heard && near(heard.hz, 440) && heard.db > -70 ? heard : null;
    });
    const atAlice = await waitInPage(alice, 'bob\'s 1000 Hz tone at alice', async () => {
      const heard = await peak(alice, `${bobId}:microphone`);
      return heard && near(heard.hz, 1000) && heard.db > -70 ? heard : null;
    });
    assert.ok(atBob && atAlice);
    const rooms = (await inspect(server)).rooms;
    assert.equal(rooms.length, 1);
    assert.equal(rooms[0].name, `voice:${lounge.id}`);
    for (const participant of rooms[0].participants) {
      const [mic] = participant.tracks;
      assert.equal(mic.source, 'MICROPHONE');
      assert.equal(mic.mimeType, 'audio/opus');
      assert.ok(mic.counters.packetsIn > 0, `${participant.identity} sent ${mic.counters.packetsIn} packets`);
      assert.equal(mic.subscribers.length, 1);
    }
  });

  test('both are reported as active speakers', TEST, async () => {
    const seen = await waitInPage(alice, 'bob among the active speakers', () =>
      alice.evaluate((id) => (window as any).media.state.events.some((e: any) => e.name === 'speakers' && e.detail.includes(id)), bobId),
    );
    assert.ok(seen);
  });

  test('a data message arrives once, stamped with its sender, and only where it was sent', TEST, async () => {
    await alice.evaluate(() => (window as any).media.send('not for bob', { reliable: true, topic: 'private', destinationIdentities: ['nobody-here'] }));
    await alice.evaluate(() => (window as any).media.send('hello bob', { reliable: true, topic: 'greeting' }));
    await bob.evaluate(() => (window as any).media.send('lossy hello', { reliable: false, topic: 'lossy' }));
    await waitInPage(bob, 'the reliable message at bob', () => bob.evaluate(() => (window as any).media.state.data.length > 0));
    await waitInPage(alice, 'the lossy message at alice', () => alice.evaluate(() => (window as any).media.state.data.length > 0));
    await bob.waitForTimeout(1000);
    const atBob = await bob.evaluate(() => (window as any).media.state.data);
    assert.deepEqual(atBob, [{ text: 'hello bob', from: aliceId, topic: 'greeting' }]);
    const atAlice = await alice.evaluate(() => (window as any).media.state.data);
    assert.deepEqual(atAlice, [{ text: 'lossy hello', from: bobId, topic: 'lossy' }]);
  });

  test('a message claiming another sender arrives under its real sender', TEST, async () => {
    await bob.evaluate((claimed) => (window as any).media.sendForged('who am i', claimed), aliceId);
    const received = await waitInPage(alice, 'the forged message at alice', () =>
      alice.evaluate(() => (window as any).media.state.data.find((d: any) => d.text === 'who am i')),
    );
    assert.equal(received.from, bobId);
  });

  test('a mute shows on the other side and stops the audio; unmuting brings it back', TEST, async () => {
    await alice.evaluate(() => (window as any).media.setMicMuted(true));
    await waitInPage(bob, 'alice shown as muted', () => bob.evaluate((id) => (window as any).media.remoteSids().some((p: any) => p.identity === id && p.tracks[0]?.muted), aliceId));
    const mediaTrack = async () => (await inspect(server)).rooms[0].participants.find((p: any) => p.identity === aliceId).tracks[0].counters.packetsOut;
    const before = await mediaTrack();
    await bob.waitForTimeout(1000);
    assert.equal(await mediaTrack(), before, 'no packets forwarded while muted');
    await waitInPage(bob, 'silence from alice', async () => {
      const heard = await peak(bob, `${aliceId}:microphone`);
      return heard && heard.db < -90;
    });
    await alice.evaluate(() => (window as any).media.setMicMuted(false));
    await waitInPage(bob, 'alice\'s tone again', async () => {
      const heard = await peak(bob, `${aliceId}:microphone`);
      return heard && near(heard.hz, 440) && heard.db > -70;
    });
  });

  test('a dropped signalling socket resumes the same session', TEST, async () => {
    const sidBefore = (await inspect(server)).rooms[0].participants.find((p: any) => p.identity === bobId).sid;
    await bob.evaluate(() => (window as any).media.dropSignal());
    await waitInPage(bob, 'bob reconnected', () => bob.evaluate(() => (window as any).media.state.events.some((e: any) => e.name === 'reconnected')));
    const participants = (await inspect(server)).rooms[0].participants;
    assert.deepEqual(participants.map((p: any) => p.identity).sort(), [aliceId, bobId].sort());
    assert.equal(participants.find((p: any) => p.identity === bobId).sid, sidBefore, 'no new join');
    const aliceEvents = await alice.evaluate(() => (window as any).media.state.events.map((e: any) => e.name));
    assert.ok(!aliceEvents.includes('participantDisconnected'), 'alice never saw bob leave');
    await bob.evaluate(() => (window as any).media.send('after resume', { reliable: true }));
    await waitInPage(alice, 'a message sent after the resume', () => alice.evaluate(() => (window as any).media.state.data.some((d: any) => d.text === 'after resume')));
    await waitInPage(alice, 'bob\'s tone after the resume', async () => {
      const heard = await peak(alice, `${bobId}:microphone`);
      return heard && near(heard.hz, 1000) && heard.db > -70;
    });
  });

  test('a camera track reaches the other side with pictures', TEST, async () => {
    await bob.evaluate(() => (window as any).media.camera(true));
    const size = await waitInPage(alice, 'bob\'s camera picture at alice', () =>
      alice.evaluate((key) => {
        const s = (window as any).media.videoSize(key);
        return s && s.width > 0 ? s : null;
      }, `${bobId}:camera`),
    );
    assert.ok(size.width > 0 && size.height > 0);
    const camera = (await inspect(server)).rooms[0].participants.find((p: any) => p.identity === bobId).tracks.find((t: any) => t.source === 'CAMERA');
    assert.equal(camera.mimeType, 'video/vp8');
    assert.ok(camera.counters.plisForwarded > 0, 'the viewer\'s key frame request reached the publisher');
  });

  test('an unpublished camera leaves the other side and the server', TEST, async () => {
    await bob.evaluate(() => (window as any).media.unpublishCamera());
    await waitInPage(alice, 'bob\'s camera unpublished at alice', () =>
      alice.evaluate((detail) => (window as any).media.state.events.some((e: any) => e.name === 'trackUnpublished' && e.detail === detail), `${bobId}:camera`),
    );
    const bobTracks = async () => (await inspect(server)).rooms[0].participants.find((p: any) => p.identity === bobId).tracks.map((t: any) => t.source);
    assert.deepEqual(await bobTracks(), ['MICROPHONE']);
  });

  test('unsubscribing stops the forwarding to that subscriber only; subscribing again resumes it', TEST, async () => {
    const subscribersOfBobsMic = async () => (await inspect(server)).rooms[0].participants.find((p: any) => p.identity === bobId).tracks[0].subscribers;
    const aliceSid = (await inspect(server)).rooms[0].participants.find((p: any) => p.identity === aliceId).sid;
    await alice.evaluate((id) => (window as any).media.setSubscribed(id, 'microphone', false), bobId);
    await waitInPage(alice, 'alice off the subscribers of bob\'s microphone', async () => (await subscribersOfBobsMic()).length === 0);
    assert.deepEqual((await inspect(server)).rooms[0].participants.find((p: any) => p.identity === aliceId).tracks[0].subscribers.length, 1, 'bob still hears alice');
    await alice.evaluate((id) => (window as any).media.setSubscribed(id, 'microphone', true), bobId);
    await waitInPage(alice, 'alice subscribed again', async () => (await subscribersOfBobsMic()).includes(aliceSid));
    await waitInPage(alice, 'bob\'s tone again at alice', async () => {
      const heard = await peak(alice, `${bobId}:microphone`);
      return heard && near(heard.hz, 1000) && heard.db > -70;
    });
  });

  // Posted the way the desktop's native publisher does: the stream key as the endpoint's last
  // path segment, no header; its DELETE of the resource URL (with no header either) ends it.
  test('a WHIP publisher appears in the room as a screen share and leaves on its DELETE', TEST, async () => {
    const answer = await request(server.realmUrl, 'POST', '/api/media/ingress/whip', {
      token: adminToken,
      body: { context: 'voice', channelId: lounge.id, video: { height: 720, fps: 30, bitrate: 2_000_000, simulcast: false } },
    });
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    const { whip, ingress } = answer.body;
    const publisher = await browser.newPage();
    const offer = await publisher.evaluate(async () => {
      const stream = await navigator.mediaDevices.getUserMedia({ video: { width: 640, height: 360 } });
      const pc = new RTCPeerConnection();
      pc.addTransceiver(stream.getVideoTracks()[0], { direction: 'sendonly', streams: [stream] });
      await pc.setLocalDescription(await pc.createOffer());
      await new Promise<void>((resolve) => {
        if (pc.iceGatheringState === 'complete') resolve();
        pc.addEventListener('icegatheringstatechange', () => pc.iceGatheringState === 'complete' && resolve());
        setTimeout(resolve, 3000);
      });
      (window as any).whipPc = pc;
      return pc.localDescription!.sdp;
    });
    const posted = await fetch(`${whip.url}/${encodeURIComponent(whip.streamKey)}`, { method: 'POST', headers: { 'content-type': 'application/sdp' }, body: offer });
    const answerSdp = await posted.text();
    assert.equal(posted.status, 201, answerSdp);
    const location = posted.headers.get('location');
    assert.ok(location && !location.includes('?'), `resource ${location}`);
    await publisher.evaluate((sdp) => (window as any).whipPc.setRemoteDescription({ type: 'answer', sdp }), answerSdp);
    const ingressIdentity = await waitInPage(alice, 'the ingress participant at alice', () =>
      alice.evaluate(() => (window as any).media.remoteSids().find((p: any) => p.identity.startsWith('wrenhold-ingress:'))?.identity),
    );
    const size = await waitInPage(alice, 'the WHIP picture at alice', () =>
      alice.evaluate((key) => {
        const s = (window as any).media.videoSize(key);
        return s && s.width > 0 ? s : null;
      }, `${ingressIdentity}:screen_share`),
    );
    assert.ok(size.width > 0);
    const mediaOrigin = new URL(whip.url).origin;
    assert.equal((await fetch(`${mediaOrigin}${location}`, { method: 'DELETE' })).status, 200);
    const release = await request(server.realmUrl, 'POST', '/api/media/ingress/whip/release', { token: adminToken, body: { context: 'voice', channelId: lounge.id, ingressId: ingress.ingressId } });
    assert.deepEqual(release.body, { ok: true, deleted: false });
    await waitInPage(alice, 'the ingress participant gone', () =>
      alice.evaluate((id) => (window as any).media.state.events.some((e: any) => e.name === 'participantDisconnected' && e.detail === id), ingressIdentity),
    );
    await publisher.context().close();
  });
});
