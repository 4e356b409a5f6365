import { render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { publishLiveEvent } from '../../../session/live/liveEvents';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { useSettingsStore } from '../../../stores/settingsStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { VoiceRuntime } from './VoiceRuntime';

const live = vi.hoisted(() => ({ join: vi.fn(), release: vi.fn(), switchRoom: vi.fn() }));
vi.mock('../session/liveVoice', () => ({
  isPushToTalk: () => true,
  joinVoiceChannel: live.join,
  releaseMediaAfterRealmEnd: live.release,
  switchMediaRoom: live.switchRoom,
}));
const controls = vi.hoisted(() => ({ gate: vi.fn(), press: vi.fn(), release: vi.fn() }));
vi.mock('../session/selfControls', () => ({ applyMicrophoneGate: controls.gate, pressPushToTalk: controls.press, releasePushToTalk: controls.release }));

const voiceMedia = (channelId: string) =>
  ({ key: `voice:${channelId}`, context: 'voice', serverUrl: 'http://realm.test', channelId, callId: null, roomName: '', identity: '7', room: {}, localMicrophoneTrack: null, localMicrophonePublication: null, localMicrophoneMode: 'processed' }) as never;

beforeEach(() => {
  vi.clearAllMocks();
  useSettingsStore.getState().updateSettings({ voiceInputMode: 'push_to_talk' });
  useVoiceStore.setState({ activeChannelId: null, pendingChannelId: null, users: {}, selfVoiceUserId: null });
  useMediaSessionStore.setState({ activeSession: null });
});
afterEach(() => useMediaSessionStore.setState({ activeSession: null }));

describe('the voice session in the background', () => {
  it('the reconnect step and the prompt\'s Reconnect join the recorded voice channel', () => {
    render(<VoiceRuntime />);
    publishLiveEvent('realtime:rejoin', { kind: 'voice', channelId: '5' }, 'http://realm.test', () => undefined);
    publishLiveEvent('realtime:rejoin', { kind: 'theater', channelId: '6' }, 'http://realm.test', () => undefined);
    expect(live.join).toHaveBeenCalledTimes(1);
    expect(live.join).toHaveBeenCalledWith('5');
  });

  it('a session the realm ended lets go of the media room', () => {
    render(<VoiceRuntime />);
    useVoiceStore.setState({ activeChannelId: '5' });
    useMediaSessionStore.setState({ activeSession: voiceMedia('5') });
    useVoiceStore.getState().endSession('Failed to join voice.');
    expect(live.release).toHaveBeenCalledTimes(1);
  });

  it('a move to another channel switches the media room to it', () => {
    render(<VoiceRuntime />);
    useVoiceStore.setState({ activeChannelId: '5' });
    useMediaSessionStore.setState({ activeSession: voiceMedia('5') });
    useVoiceStore.getState().applySession({ channelId: '8', users: [], you: null, startedAt: null, liveUserIds: [] });
    expect(live.switchRoom).toHaveBeenCalledWith('8');
  });

  it('a session that starts applies the switches as they are then (a key pressed while joining)', () => {
    render(<VoiceRuntime />);
    useVoiceStore.setState({ pendingChannelId: '5' });
    expect(controls.gate).not.toHaveBeenCalled();
    useVoiceStore.getState().applySession({ channelId: '5', users: [], you: null, startedAt: null, liveUserIds: [] });
    expect(controls.gate).toHaveBeenCalledTimes(1);
  });

  it('a moderator muting this user closes the microphone', () => {
    useVoiceStore.setState({ activeChannelId: '5', selfVoiceUserId: '7', users: { '7': { id: 7 } } });
    render(<VoiceRuntime />);
    useVoiceStore.getState().userState('5', '7', { serverMuted: true });
    expect(controls.gate).toHaveBeenCalledTimes(1);
  });

  it('push-to-talk follows the backquote key and ignores repeats', () => {
    render(<VoiceRuntime />);
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Backquote' }));
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Backquote', repeat: true }));
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyA' }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: 'Backquote' }));
    expect(controls.press).toHaveBeenCalledTimes(1);
    expect(controls.release).toHaveBeenCalledTimes(1);
  });
});
