import { describe, expect, it } from 'vitest';
import { DEFAULT_SETTINGS } from './defaults';
import { normalizeSettings, normalizeTimeFormat, normalizeUserVolumes } from './normalize';

describe('normalizeSettings', () => {
  it.each([
    ['null', null],
    ['an array', [1, 2]],
    ['a string', 'theme=dark'],
    ['a number', 42],
  ])('falls back to all defaults for %s', (_name, raw) => {
    expect(normalizeSettings(raw)).toEqual(DEFAULT_SETTINGS);
  });

  it('keeps valid values and replaces each invalid one with its own default', () => {
    const settings = normalizeSettings({
      language: 'es',
      motionIntensity: 'wild',
      screenShareViewerQuality: 'ultra',
      screenShareDesktopCaptureMode: 'window-wgc',
      screenShareNativeProfile: 'extreme',
      screenShareVideoEncoder: 'x264enc',
      screenShareGpuId: '',
      screenshareWizardCompletedAt: 'yesterday',
      emoteSizePx: 'big',
      notificationsEnabled: 'yes',
      soundTyping: true,
      theme: 'midnight-wren',
      unknownKey: 'dropped',
    });
    expect(settings).toMatchObject({
      language: 'es',
      motionIntensity: 'middle',
      screenShareViewerQuality: 'auto',
      screenShareDesktopCaptureMode: 'window-wgc',
      screenShareNativeProfile: 'high',
      screenShareVideoEncoder: null,
      screenShareGpuId: null,
      screenshareWizardCompletedAt: null,
      emoteSizePx: 128,
      notificationsEnabled: true,
      soundTyping: true,
      theme: 'midnight-wren',
    });
    expect(settings).not.toHaveProperty('unknownKey');
  });

  it('falls back to English for a language it does not ship', () => {
    expect(normalizeSettings({ language: 'fr' }).language).toBe('en');
  });

  it('keeps a known encoder, a GPU id and a wizard completion time', () => {
    const settings = normalizeSettings({
      screenShareVideoEncoder: 'nvh264enc',
      screenShareGpuId: 'gpu-1',
      screenshareWizardCompletedAt: 1700000000000,
    });
    expect(settings.screenShareVideoEncoder).toBe('nvh264enc');
    expect(settings.screenShareGpuId).toBe('gpu-1');
    expect(settings.screenshareWizardCompletedAt).toBe(1700000000000);
  });
});

describe('normalizeTimeFormat', () => {
  it.each([
    [24, '24'], ['24', '24'], ['24h', '24'], ['24-hour', '24'],
    [12, '12'], ['12', '12'], ['24 hours', '12'], [null, '12'], [undefined, '12'],
  ])('%p gives %p', (input, expected) => {
    expect(normalizeTimeFormat(input)).toBe(expected);
  });
});

describe('normalizeUserVolumes', () => {
  it('rounds, clamps to 0..300 and drops entries at the default 50', () => {
    expect(normalizeUserVolumes({ a: 49.6, b: 400, c: -5, d: 50, e: 50.2, f: 'loud', g: Number.NaN, h: 120 })).toEqual({
      b: 300,
      c: 0,
      h: 120,
    });
  });

  it('gives an empty map for anything but an object', () => {
    expect(normalizeUserVolumes([80])).toEqual({});
    expect(normalizeUserVolumes('80')).toEqual({});
  });
});

describe('update channel', () => {
  it.each([
    [{ updateChannel: 'dev' }, 'dev', true],
    [{ updateChannel: ' LiveKitDev ' }, 'livekitdev', true],
    [{ updateChannel: 'latest', devBuilds: true }, 'latest', false],
    [{ updateChannel: 'not valid!', devBuilds: true }, 'dev', true],
    [{ updateChannel: '', devBuilds: false }, 'latest', false],
    [{ devBuilds: true }, 'dev', true],
    [{ updateChannel: 42 }, 'latest', false],
    [{ updateChannel: `a${'b'.repeat(64)}` }, 'latest', false],
  ])('%j gives channel %s with devBuilds %s', (raw, channel, devBuilds) => {
    const settings = normalizeSettings(raw);
    expect(settings.updateChannel).toBe(channel);
    expect(settings.devBuilds).toBe(devBuilds);
  });
});
