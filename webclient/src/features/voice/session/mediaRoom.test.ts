import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { joinMediaRoom, leaveMediaRoom, MEDIA_FAILED_TEXT, PROCESSED_MIC_TRACK, type MediaRoom } from './mediaRoom';

vi.mock('../remoteAudio', () => ({
  attachRemoteAudio: vi.fn(),
  detachRemoteAudio: vi.fn(),
  detachAllRemoteAudio: vi.fn(),
  setRemoteAudioOutput: vi.fn(),
  SCREEN_AUDIO_SUFFIX: ':screen-share',
}));

/** A media room that records what it is asked and lets the test raise its events. */
function fakeRoom({ connectFails = false } = {}) {
  const handlers = new Map<string, (...args: unknown[]) => void>();
  const calls: string[] = [];
  const publication = { mute: vi.fn(async () => void calls.push('mute')), unmute: vi.fn(async () => void calls.push('unmute')) };
  const room = {
    name: 'voice:5',
    remoteParticipants: new Map(),
    localParticipant: {
      identity: '7',
      publishTrack: vi.fn(async (_track: unknown, options: { name: string; source: string; stream: string }) => {
        calls.push(`publish ${options.name} ${options.source} ${options.stream}`);
        return publication;
      }),
      setMicrophoneEnabled: vi.fn(async () => {
        calls.push('device microphone');
        return publication;
      }),
    },
    on(event: string, handler: (...args: unknown[]) => void) {
      handlers.set(event, handler);
      return room;
    },
    connect: vi.fn(async () => {
      calls.push('connect');
      if (connectFails) throw new Error('unreachable');
    }),
    disconnect: vi.fn(async () => void calls.push('disconnect')),
    switchActiveDevice: vi.fn(async () => true),
  };
  return { room: room as unknown as MediaRoom, calls, raise: (event: string, ...args: unknown[]) => handlers.get(event)?.(...args) };
}

const request = (fields: Partial<Parameters<typeof joinMediaRoom>[0]> = {}) => ({
  context: 'voice' as const,
  serverUrl: 'http://realm.test',
  channelId: '5',
  token: { token: 't', url: 'ws://media', roomName: 'voice:5', identity: '7', privacyLabel: null },
  microphoneTrack: {} as MediaStreamTrack,
  inputDeviceId: null,
  muted: false,
  outputDeviceId: null,
  ...fields,
});

beforeEach(async () => {
  await leaveMediaRoom();
});

describe('the media room', () => {
  it.each([
    { name: 'the processed track, open', fields: {}, calls: ['connect', 'publish wrenhold:voice:processed-mic microphone voice'], mode: 'processed' },
    { name: 'the processed track, muted', fields: { muted: true }, calls: ['connect', `publish ${PROCESSED_MIC_TRACK} microphone voice`, 'mute'], mode: 'processed' },
    { name: 'no processed track, not muted: the device itself', fields: { microphoneTrack: null }, calls: ['connect', 'device microphone'], mode: 'device' },
    { name: 'no processed track and muted: nothing', fields: { microphoneTrack: null, muted: true }, calls: ['connect'], mode: 'none' },
  ])('publishes $name', async ({ fields, calls, mode }) => {
    const fake = fakeRoom();
    expect(await joinMediaRoom(request(fields), () => fake.room)).toBe(true);
    expect(fake.calls).toEqual(calls);
    expect(useMediaSessionStore.getState().activeSession).toMatchObject({ key: 'voice:5', roomName: 'voice:5', localMicrophoneMode: mode });
  });

  it('a failed connection leaves the room and says so', async () => {
    const fake = fakeRoom({ connectFails: true });
    expect(await joinMediaRoom(request(), () => fake.room)).toBe(false);
    expect(fake.calls).toEqual(['connect', 'disconnect']);
    expect(useMediaSessionStore.getState()).toMatchObject({ error: MEDIA_FAILED_TEXT, activeSession: null, connectionState: 'disconnected' });
  });

  it('follows the room state, the speakers, and forgets a previous room\'s events', async () => {
    const first = fakeRoom();
    await joinMediaRoom(request(), () => first.room);
    first.raise('connectionStateChanged', 'reconnecting');
    expect(useMediaSessionStore.getState().statusLabel).toBe('Reconnecting');
    first.raise('activeSpeakersChanged', [{ identity: '8' }]);
    expect(useVoiceStore.getState().speakingByUser).toEqual({ '8': true });
    const second = fakeRoom();
    await joinMediaRoom(request(), () => second.room);
    expect(first.calls).toContain('disconnect');
    first.raise('connectionStateChanged', 'disconnected');
    second.raise('connectionStateChanged', 'connected');
    expect(useMediaSessionStore.getState().statusLabel).toBe('Connected');
  });
});
