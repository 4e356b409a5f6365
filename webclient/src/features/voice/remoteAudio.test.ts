import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useVoiceStore } from '../../stores/voiceStore';
import { attachRemoteAudio, detachAllRemoteAudio, isSilenced, SCREEN_AUDIO_SUFFIX } from './remoteAudio';

const player = (id: string) => document.querySelector<HTMLAudioElement>(`audio[data-voice-participant="${id}"]`);

beforeEach(() => {
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockReturnValue(undefined);
  useVoiceStore.setState({ users: { '2': { id: 2 } }, selfDeafened: false });
});
afterEach(() => {
  detachAllRemoteAudio();
  vi.restoreAllMocks();
});

describe('remote microphones', () => {
  it.each([
    { name: 'nobody silenced', user: { id: 2 }, deafened: false, silenced: false },
    { name: 'self-deafened', user: { id: 2 }, deafened: true, silenced: true },
    { name: 'muted themselves', user: { id: 2, muted: true }, deafened: false, silenced: true },
    { name: 'deafened themselves', user: { id: 2, deafened: true }, deafened: false, silenced: true },
    { name: 'server-muted', user: { id: 2, serverMuted: true }, deafened: false, silenced: true },
    { name: 'server-deafened', user: { id: 2, serverDeafened: true }, deafened: false, silenced: true },
  ])('$name: silenced $silenced', ({ user, deafened, silenced }) => {
    expect(isSilenced(user, deafened)).toBe(silenced);
  });

  it('one hidden player per member that follows mute switches as they change; share sound stays', () => {
    attachRemoteAudio('2', {} as MediaStream);
    attachRemoteAudio(`2${SCREEN_AUDIO_SUFFIX}`, {} as MediaStream);
    expect(player('2')?.hidden).toBe(true);
    expect(player('2')?.muted).toBe(false);
    useVoiceStore.getState().userState('5', '2', { serverMuted: true });
    expect(player('2')?.muted).toBe(true);
    useVoiceStore.getState().userState('5', '2', { serverMuted: false });
    useVoiceStore.setState({ selfDeafened: true });
    expect(player('2')?.muted).toBe(true);
    expect(player(`2${SCREEN_AUDIO_SUFFIX}`)?.muted).toBe(false);
    attachRemoteAudio('2', {} as MediaStream);
    expect(document.querySelectorAll('audio[data-voice-participant="2"]')).toHaveLength(1);
  });
});
