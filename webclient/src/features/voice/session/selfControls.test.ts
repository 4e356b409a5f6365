import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useSettingsStore } from '../../../stores/settingsStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { microphoneOpen, pressPushToTalk, releasePushToTalk, toggleDeafen, toggleMute } from './selfControls';

const emitted: unknown[] = [];
vi.mock('../../../realtime', () => ({ emitVoiceState: (...args: unknown[]) => emitted.push(args) }));
const played: string[] = [];
vi.mock('../../sounds', () => ({ playNotificationSound: (type: string) => Promise.resolve(played.push(type) > 0) }));

beforeEach(() => {
  emitted.length = 0;
  played.length = 0;
  useSettingsStore.getState().updateSettings({ voiceInputMode: 'voice_activity', notificationsEnabled: true, streamerModeDisableSounds: false });
  useVoiceStore.setState({ activeChannelId: '5', voiceServerUrl: 'http://realm.test', selfMuted: false, selfDeafened: false, mutedBeforeDeafen: false, pushToTalkPressed: false, users: {}, selfVoiceUserId: '7' });
});

describe('whether the microphone carries sound', () => {
  const base = { selfMuted: false, selfDeafened: false, pushToTalkPressed: false, pushToTalk: false, inChannel: true, serverMuted: false };
  it.each([
    { name: 'voice activity, nothing set', change: {}, open: true },
    { name: 'self-muted', change: { selfMuted: true }, open: false },
    { name: 'deafened', change: { selfDeafened: true }, open: false },
    { name: 'muted by a moderator', change: { serverMuted: true }, open: false },
    { name: 'push-to-talk, key up', change: { pushToTalk: true }, open: false },
    { name: 'push-to-talk, key held', change: { pushToTalk: true, pushToTalkPressed: true }, open: true },
    { name: 'push-to-talk held but self-muted', change: { pushToTalk: true, pushToTalkPressed: true, selfMuted: true }, open: false },
  ])('$name: $open', ({ change, open }) => {
    expect(microphoneOpen({ ...base, ...change })).toBe(open);
  });
});

describe('mute, deafen and push-to-talk', () => {
  it('deafening mutes and undeafening brings the earlier mute state back', () => {
    toggleDeafen();
    expect(useVoiceStore.getState()).toMatchObject({ selfDeafened: true, selfMuted: true, mutedBeforeDeafen: false });
    toggleDeafen();
    expect(useVoiceStore.getState()).toMatchObject({ selfDeafened: false, selfMuted: false });
    toggleMute();
    toggleDeafen();
    toggleDeafen();
    expect(useVoiceStore.getState()).toMatchObject({ selfDeafened: false, selfMuted: true });
    expect(played).toEqual(['voice-deafen', 'voice-undeafen', 'voice-mute', 'voice-deafen', 'voice-undeafen']);
  });

  it('each change tells the realm the new state and keeps it in the settings', () => {
    toggleMute();
    expect(emitted).toEqual([['5', { muted: true, deafened: false }, 'http://realm.test']]);
    expect(useSettingsStore.getState().settings.voiceMuted).toBe(true);
  });

  it('a held key presses once; release plays the release sound', () => {
    pressPushToTalk();
    pressPushToTalk();
    releasePushToTalk();
    expect(played).toEqual(['voice-ptt-activate', 'voice-ptt-deactivate']);
    expect(useVoiceStore.getState().pushToTalkPressed).toBe(false);
  });

  it.each([
    ['in the channel', { activeChannelId: '5', pendingChannelId: null }, true],
    ['while the join is still publishing', { activeChannelId: null, pendingChannelId: '5' }, true],
    ['out of voice', { activeChannelId: null, pendingChannelId: null }, false],
  ])('the push-to-talk key counts %s', (_where, session, pressed) => {
    useVoiceStore.setState(session);
    pressPushToTalk();
    expect(useVoiceStore.getState().pushToTalkPressed).toBe(pressed);
  });
});
