import { afterEach, describe, expect, it } from 'vitest';
import { LOCAL_KEYS } from '../storage/keys';
import { useSettingsStore } from '../stores/settingsStore';
import { useTheaterStore } from '../stores/theaterStore';
import { useVoiceStore } from '../stores/voiceStore';
import { connectedRealm, REALM, tearDownRealm } from './testing/realmFixture';
import { leaveRealtimeOnUnload } from './unload';

const stored = () => JSON.parse(localStorage.getItem(LOCAL_KEYS.realtimeReconnect) ?? 'null');

describe('leaving the page', () => {
  afterEach(tearDownRealm);

  it('leaves the voice channel on a connected socket and records it for the next start', () => {
    const { socket } = connectedRealm();
    useVoiceStore.getState().applySession({ channelId: '5', users: [], you: null, startedAt: null, liveUserIds: [] });
    leaveRealtimeOnUnload();
    expect(socket.emitsOf('voice:leave')).toEqual([{ channelId: '5' }]);
    expect(stored()).toMatchObject({ kind: 'voice', serverUrl: REALM, channelId: '5', channelName: 'general', userId: 'u1' });
  });

  it('a pending voice join is left too', () => {
    const { socket } = connectedRealm();
    useVoiceStore.getState().setPendingChannelId('6');
    leaveRealtimeOnUnload();
    expect(socket.emitsOf('voice:leave')).toEqual([{ channelId: '6' }]);
  });

  it('sends nothing on a socket that is down, but still records the channel', () => {
    const { socket } = connectedRealm({}, false);
    useVoiceStore.getState().applySession({ channelId: '5', users: [], you: null, startedAt: null, liveUserIds: [] });
    leaveRealtimeOnUnload();
    expect(socket.emitsOf('voice:leave')).toEqual([]);
    expect(stored()).toMatchObject({ kind: 'voice', channelId: '5' });
  });

  it('records the theater when not in voice', () => {
    connectedRealm();
    useTheaterStore.getState().setActiveChannelId('7');
    leaveRealtimeOnUnload();
    expect(stored()).toMatchObject({ kind: 'theater', channelId: '7', channelName: 'cinema' });
  });

  it('records nothing with rejoining switched off', () => {
    const { socket } = connectedRealm();
    useSettingsStore.getState().setSetting('reconnectToRealtimeChannels', false);
    useVoiceStore.getState().applySession({ channelId: '5', users: [], you: null, startedAt: null, liveUserIds: [] });
    leaveRealtimeOnUnload();
    expect(socket.emitsOf('voice:leave')).toHaveLength(1);
    expect(stored()).toBeNull();
  });
});
