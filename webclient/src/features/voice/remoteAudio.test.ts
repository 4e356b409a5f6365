import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useVoiceStore } from '../../stores/voiceStore';
import { attachRemoteAudio, detachAllRemoteAudio, isSilenced, SCREEN_AUDIO_SUFFIX } from './remoteAudio';

const player = (id: string) => document.querySelector<HTMLAudioElement>(`audio[data-voice-participant="${id}"]`);

beforeEach(() => {
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockReturnValue(undefined);
  useVoiceStore.setState({ users: { '2': { id: 2 } }, selfDeafened: false, peerVolumeByUser: {} });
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

  const layers = (id: string) => [...document.querySelectorAll<HTMLAudioElement>(`audio[data-participant-id="${id}"]`)];
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

  it('a microphone plays through layered units that follow mute switches and volumes; share sound stays', async () => {
    attachRemoteAudio('2', {} as MediaStream);
    attachRemoteAudio(`2${SCREEN_AUDIO_SUFFIX}`, {} as MediaStream);
    expect(layers('2')).toHaveLength(3);
    expect(layers('2').map((element) => element.muted)).toEqual([false, true, true]);
    useVoiceStore.getState().userState('5', '2', { serverMuted: true });
    await settle();
    expect(layers('2').every((element) => element.muted)).toBe(true);
    useVoiceStore.getState().userState('5', '2', { serverMuted: false });
    useVoiceStore.setState({ peerVolumeByUser: { '2': 150 } });
    await settle();
    expect(layers('2').map((element) => [element.volume, element.muted])).toEqual([[1, false], [0.5, false], [0, true]]);
    useVoiceStore.setState({ selfDeafened: true });
    await settle();
    expect(layers('2').every((element) => element.muted)).toBe(true);
    expect(player(`2${SCREEN_AUDIO_SUFFIX}`)?.muted).toBe(false);
    attachRemoteAudio('2', {} as MediaStream);
    expect(layers('2')).toHaveLength(3);
  });
});
