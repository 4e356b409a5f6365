import {
  DEFAULT_SETTINGS, DEFAULT_UPDATE_CHANNEL, DEFAULT_USER_VOLUME_PERCENT, DESKTOP_CAPTURE_MODES, LANGUAGES,
  MAX_USER_VOLUME_PERCENT, MOTION_INTENSITIES, NATIVE_PROFILES, VIDEO_ENCODERS, VIEWER_QUALITIES,
  type Settings, type TimeFormat,
} from './defaults';
import { normalizeUpdateChannelId } from './updateChannel';

type Raw = Record<string, unknown>;

function isPlainObject(value: unknown): value is Raw {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function oneOf<T extends string>(allowed: readonly T[], value: unknown, fallback: T): T {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value) ? (value as T) : fallback;
}

const TWENTY_FOUR_HOUR_SPELLINGS: unknown[] = [24, '24', '24h', '24-hour'];

export function normalizeTimeFormat(value: unknown): TimeFormat {
  return TWENTY_FOUR_HOUR_SPELLINGS.includes(value) ? '24' : '12';
}

function clampRounded(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, Math.round(value)));
}

/** Per-user volumes: rounded, clamped to 0..300; entries at the default (50) are dropped. */
export function normalizeUserVolumes(value: unknown): Record<string, number> {
  if (!isPlainObject(value)) return {};
  const result: Record<string, number> = {};
  for (const [userId, percent] of Object.entries(value)) {
    if (typeof percent !== 'number' || !Number.isFinite(percent)) continue;
    const clamped = clampRounded(percent, 0, MAX_USER_VOLUME_PERCENT);
    if (clamped !== DEFAULT_USER_VOLUME_PERCENT) result[userId] = clamped;
  }
  return result;
}

function normalizeSoundVolumes(value: unknown): Record<string, number> {
  if (!isPlainObject(value)) return {};
  const result: Record<string, number> = {};
  for (const [event, percent] of Object.entries(value)) {
    if (typeof percent === 'number' && Number.isFinite(percent)) result[event] = clampRounded(percent, 0, 100);
  }
  return result;
}

function nonEmptyStringOrNull(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

function positiveTimeOrNull(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.floor(value) : null;
}

/** Any value of the default's own type is kept; anything else falls back to the default. */
function sameTypeOrDefault(defaultValue: unknown, value: unknown): unknown {
  if (value === undefined) return defaultValue;
  if (typeof defaultValue === 'boolean') return typeof value === 'boolean' ? value : defaultValue;
  if (typeof defaultValue === 'number') return typeof value === 'number' && Number.isFinite(value) ? value : defaultValue;
  if (typeof defaultValue === 'string') return typeof value === 'string' ? value : defaultValue;
  if (defaultValue === null) return typeof value === 'string' ? value : null;
  return defaultValue;
}

/**
 * Turns whatever was stored (or patched in) into a complete, valid settings object.
 * A value that is not an object gives all defaults; otherwise each key falls back on its own.
 */
export function normalizeSettings(raw: unknown): Settings {
  if (!isPlainObject(raw)) return { ...DEFAULT_SETTINGS, voiceUserVolumes: {}, soundVolumes: {} };

  const result: Record<string, unknown> = {};
  for (const [key, defaultValue] of Object.entries(DEFAULT_SETTINGS)) {
    result[key] = sameTypeOrDefault(defaultValue, raw[key]);
  }
  const settings = result as unknown as Settings;

  settings.language = oneOf(LANGUAGES, raw.language, DEFAULT_SETTINGS.language);
  settings.motionIntensity = oneOf(MOTION_INTENSITIES, raw.motionIntensity, DEFAULT_SETTINGS.motionIntensity);
  settings.screenShareViewerQuality = oneOf(VIEWER_QUALITIES, raw.screenShareViewerQuality, DEFAULT_SETTINGS.screenShareViewerQuality);
  settings.screenShareDesktopCaptureMode = oneOf(
    DESKTOP_CAPTURE_MODES, raw.screenShareDesktopCaptureMode, DEFAULT_SETTINGS.screenShareDesktopCaptureMode,
  );
  settings.screenShareNativeProfile = oneOf(NATIVE_PROFILES, raw.screenShareNativeProfile, DEFAULT_SETTINGS.screenShareNativeProfile);
  settings.screenShareVideoEncoder =
    typeof raw.screenShareVideoEncoder === 'string' && (VIDEO_ENCODERS as readonly string[]).includes(raw.screenShareVideoEncoder)
      ? (raw.screenShareVideoEncoder as Settings['screenShareVideoEncoder'])
      : null;
  settings.screenShareGpuId = nonEmptyStringOrNull(raw.screenShareGpuId);
  settings.screenshareWizardCompletedAt = positiveTimeOrNull(raw.screenshareWizardCompletedAt);
  settings.voiceInputDeviceId = nonEmptyStringOrNull(raw.voiceInputDeviceId);
  settings.voiceOutputDeviceId = nonEmptyStringOrNull(raw.voiceOutputDeviceId);
  settings.timeFormat = normalizeTimeFormat(raw.timeFormat);
  settings.voiceUserVolumes = normalizeUserVolumes(raw.voiceUserVolumes);
  settings.soundVolumes = normalizeSoundVolumes(raw.soundVolumes);
  if (!(typeof settings.theme === 'string' && settings.theme.trim() !== '')) settings.theme = DEFAULT_SETTINGS.theme;

  const channel = normalizeUpdateChannelId(raw.updateChannel) ?? (raw.devBuilds === true ? 'dev' : DEFAULT_UPDATE_CHANNEL);
  settings.updateChannel = channel;
  settings.devBuilds = channel !== DEFAULT_UPDATE_CHANNEL;

  return settings;
}
