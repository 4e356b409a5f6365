import { describe, expect, it } from 'vitest';
import { LOCAL_KEYS } from '../storage/keys';
import { DEFAULT_SETTINGS } from './defaults';
import { loadSettings } from './persistence';

const stored = () => JSON.parse(localStorage.getItem(LOCAL_KEYS.settings) ?? 'null');

describe('loadSettings', () => {
  it('turns the voice debug console off once per device, then respects the user', () => {
    localStorage.setItem(LOCAL_KEYS.settings, JSON.stringify({ voiceDebugConsoleEnabled: true, language: 'es' }));

    const first = loadSettings();
    expect(first.voiceDebugConsoleEnabled).toBe(false);
    expect(localStorage.getItem(LOCAL_KEYS.voiceDebugReset)).toBe('1');
    expect(stored()).toMatchObject({ voiceDebugConsoleEnabled: false, language: 'es' });

    localStorage.setItem(LOCAL_KEYS.settings, JSON.stringify({ ...stored(), voiceDebugConsoleEnabled: true }));
    expect(loadSettings().voiceDebugConsoleEnabled).toBe(true);
  });

  it('reads a corrupt stored value as all defaults', () => {
    localStorage.setItem(LOCAL_KEYS.voiceDebugReset, '1');
    localStorage.setItem(LOCAL_KEYS.settings, '{"language":"es"');
    expect(loadSettings()).toEqual(DEFAULT_SETTINGS);
  });
});
