import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { isLoopbackAddress, keepLoopbackCandidates } from '../src/media/loopback.js';
import { mediaSections, sends } from '../src/media/sdp-sections.js';
import { SpeakerTracker } from '../src/media/speakers.js';

describe('media server rules', () => {
  const addresses: [string, boolean][] = [
    ['127.0.0.1', true],
    ['127.8.9.10', true],
    ['::1', true],
    ['::ffff:127.0.0.1', true],
    ['192.168.1.20', false],
    ['10.0.0.1', false],
    ['fe80::1', false],
    ['4b1b2c1e-1f9a-4c1e-9d7a-0e2c1f6d5a11.local', false],
    ['128.0.0.1', false],
  ];
  for (const [address, loopback] of addresses) {
    test(`${address} is ${loopback ? '' : 'not '}loopback`, () => assert.equal(isLoopbackAddress(address), loopback));
  }

  test('only loopback candidates stay in a description', () => {
    const sdp = [
      'v=0',
      'm=audio 9 UDP/TLS/RTP/SAVPF 111',
      'a=candidate:1 1 udp 2122260223 127.0.0.1 50000 typ host generation 0',
      'a=candidate:2 1 udp 2122260223 192.168.1.20 50001 typ host generation 0',
      'a=candidate:3 1 udp 2122260223 0b5f.local 50002 typ host generation 0',
      'a=candidate:4 1 udp 1686052607 203.0.113.9 50003 typ srflx raddr 127.0.0.1 rport 50000',
      'a=mid:0',
    ].join('\r\n');
    const kept = keepLoopbackCandidates(sdp).split('\r\n');
    assert.deepEqual(kept.filter((line) => line.startsWith('a=candidate')), ['a=candidate:1 1 udp 2122260223 127.0.0.1 50000 typ host generation 0']);
    assert.ok(kept.includes('a=mid:0'));
  });

  test('media sections: which send, with which track id', () => {
    const sdp = [
      'v=0',
      'm=audio 9 UDP/TLS/RTP/SAVPF 111',
      'a=mid:0',
      'a=sendonly',
      'a=msid:stream-1 track-a',
      'm=video 9 UDP/TLS/RTP/SAVPF 96',
      'a=mid:1',
      'a=recvonly',
      'm=video 0 UDP/TLS/RTP/SAVPF 96',
      'a=mid:2',
      'a=sendonly',
      'a=msid:stream-1 track-c',
    ].join('\r\n');
    const sections = mediaSections(sdp);
    assert.deepEqual(sections.map((section) => [section.mid, section.trackId, sends(section)]), [
      ['0', 'track-a', true],
      ['1', null, false],
      ['2', 'track-c', false],
    ]);
  });

  test('speakers: reported when they start and stop, loud and fresh ones only', () => {
    const speakers = new SpeakerTracker();
    const now = 10_000;
    const first = speakers.update([{ sid: 'PA_loud', level: 20, at: now }, { sid: 'PA_quiet', level: 90, at: now }, { sid: 'PA_stale', level: 10, at: now - 5000 }], now);
    assert.deepEqual(first.map((s) => [s.sid, s.active]), [['PA_loud', true]]);
    assert.ok(first[0].level > 0.05 && first[0].level <= 1);
    assert.deepEqual(speakers.update([{ sid: 'PA_loud', level: 25, at: now + 100 }], now + 100), [], 'no change, nothing to report');
    const stopped = speakers.update([{ sid: 'PA_loud', level: 127, at: now + 200 }], now + 200);
    assert.deepEqual(stopped.map((s) => [s.sid, s.active]), [['PA_loud', false]]);
  });
});
