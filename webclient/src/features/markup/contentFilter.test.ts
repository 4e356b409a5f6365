import { describe, expect, it } from 'vitest';
import { coverLabels, isCovered, normaliseTags, type ContentPreferences } from './contentFilter';

const all: ContentPreferences = { allowNsfw: true, nsfwLewds: true, nsfwBlood: true, nsfwGore: true };
const none: ContentPreferences = { allowNsfw: false, nsfwLewds: false, nsfwBlood: false, nsfwGore: false };

describe('content filters', () => {
  it('normalises tags', () => {
    expect(normaliseTags([' Lewd ', 3, '', '  ', 'GORE', null])).toEqual(['lewd', 'gore']);
    expect(normaliseTags('lewd')).toEqual([]);
  });

  it.each([
    ['untagged, preferences not loaded', [], null, false],
    ['tagged, preferences not loaded', ['blood'], null, true],
    ['any tag, preferences not loaded', ['cats'], null, true],
    ['spoiler with every preference on', ['spoiler'], all, true],
    ['lewd allowed', ['lewd'], all, false],
    ['sexual without lewds', ['sexual'], { ...all, nsfwLewds: false }, true],
    ['blood without blood', ['blood'], { ...all, nsfwBlood: false }, true],
    ['violence without gore', ['violence'], { ...all, nsfwGore: false }, true],
    ['disturbing with gore', ['disturbing'], all, false],
    ['any tag with nsfw off', ['cats'], none, true],
    ['other tag with everything on', ['cats'], all, false],
  ])('%s', (_name, tags, preferences, covered) => {
    expect(isCovered(tags, preferences)).toBe(covered);
  });

  it('labels each kind once, other tags capitalised by word', () => {
    expect(coverLabels(['lewd', 'sexual', 'violence', 'gore', 'spoiler', 'flashing_lights', 'body-horror  x', 'blood'])).toEqual([
      'Lewd',
      'Gore',
      'Spoiler',
      'Flashing Lights',
      'Body Horror X',
      'Blood',
    ]);
  });
});
