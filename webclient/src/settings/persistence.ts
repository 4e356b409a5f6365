import { LOCAL_KEYS } from '../storage/keys';
import { readItem, writeItem } from '../storage/webStorage';
import type { Settings } from './defaults';
import { normalizeSettings } from './normalize';

function parseStored(raw: string | null): unknown {
  if (raw == null) return {};
  try {
    return JSON.parse(raw);
  } catch {
    return null;
  }
}

export function saveSettings(settings: Settings): void {
  writeItem('local', LOCAL_KEYS.settings, JSON.stringify(settings));
}

/**
 * Reads the stored settings. The voice debug console was once on by default; the first
 * load on each device turns it off and leaves a marker so the user's later choice sticks.
 */
export function loadSettings(): Settings {
  const settings = normalizeSettings(parseStored(readItem('local', LOCAL_KEYS.settings)));
  if (readItem('local', LOCAL_KEYS.voiceDebugReset) !== '1') {
    settings.voiceDebugConsoleEnabled = false;
    writeItem('local', LOCAL_KEYS.voiceDebugReset, '1');
    saveSettings(settings);
  }
  return settings;
}
