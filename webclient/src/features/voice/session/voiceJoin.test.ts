import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AckResult } from '../../../realtime';
import { useVoiceStore } from '../../../stores/voiceStore';
import { JOIN_GIVE_UP_MS, TEXTS, joinVoice, leaveVoice, type OpenedMicrophone, type VoiceJoinDeps } from './voiceJoin';

const REALM = 'http://realm.test';

/** A fake realm socket and media room that write down what they were asked, in order. */
function fakeWorld(overrides: Partial<VoiceJoinDeps> = {}) {
  const calls: string[] = [];
  const released: string[] = [];
  const microphone = (): OpenedMicrophone => ({ track: {} as MediaStreamTrack, stream: {} as MediaStream, release: () => released.push('mic') });
  let ack: (result: AckResult) => void = () => undefined;
  const deps: VoiceJoinDeps = {
    mayConnect: () => true,
    realm: () => ({ serverUrl: REALM, serverName: 'Realm' }),
    socketConnected: () => true,
    channelName: (id) => `channel ${id}`,
    leaveTheater: () => calls.push('leave theater'),
    openMicrophone: async () => {
      calls.push('microphone');
      return microphone();
    },
    emitJoin: (_url, channelId, flags) => {
      calls.push(`voice:join ${channelId} muted=${flags.muted}`);
      return new Promise((resolve) => (ack = resolve));
    },
    emitLeave: (_url, channelId) => calls.push(`voice:leave ${channelId}`),
    emitLiveState: (_url, channelId, live) => calls.push(`voice:live-state ${channelId} ${live}`),
    joinMedia: async ({ channelId, muted }) => {
      calls.push(`media ${channelId} muted=${muted}`);
      return true;
    },
    leaveMedia: () => void calls.push('leave media'),
    openDialog: (id) => calls.push(`dialog ${id}`),
    setTimer: (run, ms) => setTimeout(run, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    ...overrides,
  };
  const answer = (result: AckResult) => ack(result);
  const okAck: AckResult = { ok: true, answer: { ok: true, channelId: 5, users: [{ id: 7 }], you: { id: 7 }, startedAt: 1, liveUserIds: [] } };
  return { deps, calls, released, answer, okAck };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
  useVoiceStore.setState({ activeChannelId: null, pendingChannelId: null, voiceServerUrl: null, selfMuted: false, selfDeafened: false, pushToTalkPressed: false, error: null, notice: null });
});
afterEach(async () => {
  vi.useRealTimers();
});

describe('joining a voice channel', () => {
  it('goes microphone, voice:join, answer, media room, members — in that order', async () => {
    const world = fakeWorld();
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    expect(useVoiceStore.getState()).toMatchObject({ pendingChannelId: '5', voiceServerUrl: REALM, voiceChannelName: 'channel 5', connecting: true });
    world.answer(world.okAck);
    await join;
    expect(world.calls).toEqual(['leave theater', 'microphone', 'voice:join 5 muted=false', 'media 5 muted=false']);
    expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: '5', pendingChannelId: null, selfVoiceUserId: '7', connecting: false });
  });

  it('leaves the current channel before joining another', async () => {
    const world = fakeWorld();
    useVoiceStore.setState({ activeChannelId: '4', voiceServerUrl: REALM });
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    world.answer(world.okAck);
    await join;
    expect(world.calls.slice(0, 3)).toEqual(['voice:live-state 4 false', 'voice:leave 4', 'leave media']);
  });

  it.each([
    { name: 'push-to-talk not held', pushToTalk: true, state: {}, muted: true },
    { name: 'self-muted', pushToTalk: false, state: { selfMuted: true }, muted: true },
    { name: 'deafened', pushToTalk: false, state: { selfDeafened: true }, muted: true },
    { name: 'voice activity, nothing set', pushToTalk: false, state: {}, muted: false },
  ])('publishes the microphone muted=$muted when $name', async ({ pushToTalk, state, muted }) => {
    const world = fakeWorld();
    useVoiceStore.setState(state);
    const join = joinVoice('5', { pushToTalk }, world.deps);
    await settle();
    world.answer(world.okAck);
    await join;
    expect(world.calls).toContain(`media 5 muted=${muted}`);
  });

  it.each([
    { name: 'without the connect permission', deps: { mayConnect: () => false }, error: TEXTS.noPermission },
    { name: 'without a realm', deps: { realm: () => null }, error: TEXTS.noRealm },
    { name: 'with the realm socket down', deps: { socketConnected: () => false }, error: TEXTS.socketDown },
  ])('refuses $name before asking anyone', async ({ deps, error }) => {
    const world = fakeWorld(deps);
    await joinVoice('5', { pushToTalk: false }, world.deps);
    expect(world.calls.filter((call) => call !== 'leave theater')).toEqual([]);
    expect(useVoiceStore.getState()).toMatchObject({ error, pendingChannelId: null });
  });

  it.each([
    { name: 'a refusal with its own text', result: { ok: true, answer: { ok: false, error: 'Channel is full' } }, error: 'Channel is full', dialog: null },
    { name: 'the permission refusal, any case', result: { ok: true, answer: { ok: false, error: 'MISSING PERMISSION: connect_to_voice' } }, error: TEXTS.noConnectPermission, dialog: 'VoicePermissionDialog' },
    { name: 'no answer', result: { ok: false, error: 'timeout' }, error: TEXTS.failed, dialog: null },
  ] as const)('ends the join on $name', async ({ result, error, dialog }) => {
    const world = fakeWorld();
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    world.answer(result as AckResult);
    await join;
    expect(useVoiceStore.getState()).toMatchObject({ error, pendingChannelId: null, activeChannelId: null });
    expect(world.released).toEqual(['mic']);
    expect(world.calls.some((call) => call.startsWith('media'))).toBe(false);
    if (dialog) expect(world.calls).toContain(`dialog ${dialog}`);
  });

  it('takes the realm membership back when media cannot be joined', async () => {
    const world = fakeWorld({ joinMedia: async () => false });
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    world.answer(world.okAck);
    await join;
    expect(world.calls).toContain('voice:leave 5');
    expect(world.released).toEqual(['mic']);
    expect(useVoiceStore.getState()).toMatchObject({ error: TEXTS.mediaUnavailable, activeChannelId: null, pendingChannelId: null });
  });

  it.each([
    { name: 'NotAllowedError', error: Object.assign(new Error('no'), { name: 'NotAllowedError' }), dialog: true, text: null },
    { name: 'an unnamed error', error: {}, dialog: true, text: null },
    { name: 'AbortError', error: Object.assign(new Error('no'), { name: 'AbortError' }), dialog: false, text: TEXTS.failed },
  ])('a microphone failure ($name) stops before voice:join', async ({ error, dialog, text }) => {
    const world = fakeWorld({ openMicrophone: () => Promise.reject(error) });
    await joinVoice('5', { pushToTalk: false }, world.deps);
    expect(world.calls.some((call) => call.startsWith('voice:join'))).toBe(false);
    expect(world.calls.includes('dialog NoMicrophoneDialog')).toBe(dialog);
    expect(useVoiceStore.getState()).toMatchObject({ error: text, pendingChannelId: null });
  });

  it('joining without a microphone mutes and says so', async () => {
    const world = fakeWorld();
    const join = joinVoice('5', { pushToTalk: false, allowNoMicrophone: true }, world.deps);
    await settle();
    world.answer(world.okAck);
    await join;
    expect(world.calls).toEqual(['leave theater', 'voice:join 5 muted=true', 'media 5 muted=true']);
    expect(useVoiceStore.getState()).toMatchObject({ selfMuted: true, notice: TEXTS.noMicrophoneNotice });
  });

  it('a second join of the same channel while one is in flight emits voice:join once', async () => {
    const world = fakeWorld();
    const first = joinVoice('5', { pushToTalk: false }, world.deps);
    const second = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    world.answer(world.okAck);
    await Promise.all([first, second]);
    expect(world.calls.filter((call) => call.startsWith('voice:join'))).toHaveLength(1);
  });
});

describe('giving up after 12 seconds', () => {
  it.each([
    { name: 'a late yes', late: { ok: true, answer: { ok: true, channelId: 5, users: [] } }, leave: true },
    { name: 'a late no', late: { ok: true, answer: { ok: false, error: 'Channel not found' } }, leave: false },
    { name: 'a late time-out', late: { ok: false, error: 'timeout' }, leave: false },
  ] as const)('fails the join, and after $name joins no media', async ({ late, leave }) => {
    const world = fakeWorld();
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    await vi.advanceTimersByTimeAsync(JOIN_GIVE_UP_MS);
    expect(useVoiceStore.getState()).toMatchObject({ error: TEXTS.failed, pendingChannelId: null, activeChannelId: null });
    expect(world.released).toEqual(['mic']);
    world.answer(late as AckResult);
    await join;
    expect(world.calls.some((call) => call.startsWith('media'))).toBe(false);
    expect(world.calls.includes('voice:leave 5')).toBe(leave);
    expect(useVoiceStore.getState().activeChannelId).toBeNull();
  });

  it('does not fire once the join went through', async () => {
    const world = fakeWorld();
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    world.answer(world.okAck);
    await join;
    await vi.advanceTimersByTimeAsync(JOIN_GIVE_UP_MS);
    expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: '5', error: null });
  });
});

describe('leaving', () => {
  it('says live-state false and voice:leave, leaves the room and releases the microphone', async () => {
    const world = fakeWorld();
    const join = joinVoice('5', { pushToTalk: false }, world.deps);
    await settle();
    world.answer(world.okAck);
    await join;
    world.calls.length = 0;
    await leaveVoice(world.deps);
    expect(world.calls).toEqual(['voice:live-state 5 false', 'voice:leave 5', 'leave media']);
    expect(world.released).toEqual(['mic']);
    expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: null, localStream: null });
  });
});
