import { describe, expect, it } from 'vitest';
import { formFromSettings, numberBounds, numberOrDefault, settingsFromForm, THEATER_HARD_MAX_MB } from './settingsForm';

describe('realm settings form', () => {
  it.each([
    ['', 50, 50],
    ['  ', 50, 50],
    ['abc', 300, 300],
    ['0', 10, 10],
    ['25', 50, 25],
    [' 75 ', 50, 75],
  ])('number entry %j with default %d saves %d', (text, fallback, expected) => {
    expect(numberOrDefault(text, fallback)).toBe(expected);
  });

  it('fills the defaults for everything the realm left out', () => {
    const form = formFromSettings({ name: 'Lantern' });
    expect(form).toMatchObject({
      name: 'Lantern',
      description: '',
      registrationOpen: true,
      mentionAlias: '@everyone',
      mediaMaxMb: '50',
      theaterUploadMaxMb: '2048',
      maxPins: '300',
      avatarMaxMb: '10',
      maxEmotes: '100',
      maxAnimatedEmotes: '50',
      maxStickers: '100',
      maxAnimatedStickers: '50',
      theaterUploadHardMaxMb: THEATER_HARD_MAX_MB,
      mediaRemoveLimits: false,
      serverIcon: null,
      serverBanner: null,
    });
  });

  it('sends the whole object back with emptied numbers at their defaults and no read-only fields', () => {
    const form = { ...formFromSettings({ name: 'Lantern', registrationOpen: false, theaterUploadHardMaxMb: 4096, mediaRemoveLimits: true }), maxPins: '', avatarMaxMb: '0', maxEmotes: '12' };
    const body = settingsFromForm(form);
    expect(body).toMatchObject({ name: 'Lantern', registrationOpen: false, maxPins: 300, avatarMaxMb: 10, maxEmotes: 12, mediaMaxMb: 50 });
    expect(body).not.toHaveProperty('theaterUploadHardMaxMb');
    expect(body).not.toHaveProperty('mediaRemoveLimits');
  });

  it.each([
    ['mediaMaxMb', { mediaRemoveLimits: false, theaterUploadHardMaxMb: 10240 }, { min: 1, max: 980 }],
    ['mediaMaxMb', { mediaRemoveLimits: true, theaterUploadHardMaxMb: 10240 }, { min: 1, max: null }],
    ['theaterUploadMaxMb', { mediaRemoveLimits: false, theaterUploadHardMaxMb: 4096 }, { min: 1, max: 4096 }],
    ['maxPins', { mediaRemoveLimits: false, theaterUploadHardMaxMb: 10240 }, { min: 50, max: 1000 }],
    ['avatarMaxMb', { mediaRemoveLimits: false, theaterUploadHardMaxMb: 10240 }, { min: 1, max: 50 }],
    ['maxAnimatedStickers', { mediaRemoveLimits: false, theaterUploadHardMaxMb: 10240 }, { min: 1, max: 500 }],
  ] as const)('%s bounds with %j', (key, form, bounds) => {
    expect(numberBounds(key, form)).toEqual(bounds);
  });

  it('takes the hard theater cap as 10240 when the realm sends none', () => {
    expect(formFromSettings({ theaterUploadHardMaxMb: null }).theaterUploadHardMaxMb).toBe(10240);
  });
});
