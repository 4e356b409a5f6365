import { describe, expect, it, vi } from 'vitest';
import { createSoundPlayer, type PlayableAudio } from './soundPlayer';

function setup(failingUrls: string[] = []) {
  const played: Array<{ url: string; volume: number }> = [];
  const warn = vi.fn();
  const target = new EventTarget();
  const player = createSoundPlayer({
    createAudio: (url) => {
      const audio: PlayableAudio = {
        volume: 1,
        play: () => {
          if (failingUrls.includes(url)) return Promise.reject(new Error('NotSupportedError'));
          played.push({ url, volume: audio.volume });
          return Promise.resolve();
        },
      };
      return audio;
    },
    gestureTarget: target,
    warn,
    debug: () => {},
    candidates: (type) => [`${type}.mp3`, `${type}.ogg`],
  });
  // The client attaches the gesture listeners at boot.
  player.attachListeners();
  const gesture = async (name = 'pointerdown') => {
    target.dispatchEvent(new Event(name));
    await Promise.resolve();
    await Promise.resolve();
  };
  return { player, played, warn, gesture };
}

describe('sound player before the first gesture', () => {
  it('plays a request once, right after the first gesture', async () => {
    const { player, played, gesture } = setup();
    await player.play('message-in-channel', 80);
    expect(played).toEqual([]);
    expect(player.state()).toMatchObject({ unlocked: false, listenersAttached: true });

    await gesture('keydown');
    expect(played).toEqual([{ url: 'message-in-channel.mp3', volume: 0.8 }]);
    await gesture();
    expect(played).toHaveLength(1);
    expect(player.state()).toEqual({ unlocked: true, listenersAttached: false, queued: null });
  });

  it('keeps only the latest request', async () => {
    const { player, played, gesture } = setup();
    await player.play('message-in-channel', 50);
    await player.play('voice-mute', 30);
    expect(player.state().queued).toEqual({ type: 'voice-mute', volumePercent: 30 });
    await gesture();
    expect(played).toEqual([{ url: 'voice-mute.mp3', volume: 0.3 }]);
  });
});

describe('sound player once unlocked', () => {
  it('clamps the volume and plays nothing at 0', async () => {
    const { player, played, gesture } = setup();
    await gesture();
    expect(await player.play('voice-mute', 0)).toBe(false);
    expect(await player.play('voice-mute', -20)).toBe(false);
    await player.play('voice-mute', 250);
    expect(played).toEqual([{ url: 'voice-mute.mp3', volume: 1 }]);
  });

  it('falls back from MP3 to Ogg and warns once per type when neither plays', async () => {
    const { player, played, warn, gesture } = setup(['typing.mp3', 'ambience.mp3', 'ambience.ogg']);
    await gesture();
    expect(await player.play('typing', 40)).toBe(true);
    expect(played).toEqual([{ url: 'typing.ogg', volume: 0.4 }]);

    expect(await player.play('ambience', 40)).toBe(false);
    await player.play('ambience', 40);
    expect(warn).toHaveBeenCalledTimes(1);
  });

  it('ignores an unknown event type', async () => {
    const { player, played, gesture } = setup();
    await gesture();
    expect(await player.play('not-a-sound', 50)).toBe(false);
    expect(played).toEqual([]);
  });
});
