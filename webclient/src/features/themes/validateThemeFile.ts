import { THEME_COLOR_KEYS, type ThemeColors } from './themeIds';

export const THEME_PARSE_ERROR = 'Failed to parse JSON. Please check the file format.';
const INVALID = 'Invalid theme: ';
const HEX_COLOR = /^#[0-9a-fA-F]{3,8}$/;

export interface ValidThemeFile {
  themeName: string;
  author: string;
  version: string;
  source: string;
  colors: ThemeColors;
}

export type ThemeFileResult = { ok: true; theme: ValidThemeFile } | { ok: false, message: string };

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const stringOr = (value: unknown, fallback: string): string => (typeof value === 'string' ? value : fallback);

export function validateThemeData(data: unknown): ThemeFileResult {
  const file = isObject(data) ? data : {};
  if (typeof file.themeName !== 'string' || file.themeName.trim() === '') {
    return { ok: false, message: `${INVALID}"themeName" must be a non-empty string.` };
  }
  if (!isObject(file.colors)) {
    return { ok: false, message: `${INVALID}missing "colors" object.` };
  }
  const colors = file.colors;
  const picked: Partial<ThemeColors> = {};
  for (const key of THEME_COLOR_KEYS) {
    if (!(key in colors)) return { ok: false, message: `${INVALID}missing required color key "${key}".` };
    const value = colors[key];
    if (typeof value !== 'string' || !HEX_COLOR.test(value)) {
      return { ok: false, message: `${INVALID}color "${key}" must be a hex value (e.g. #ff0000).` };
    }
    picked[key] = value;
  }
  return {
    ok: true,
    theme: {
      themeName: file.themeName.trim(),
      author: stringOr(file.author, ''),
      version: stringOr(file.version, '1.0'),
      source: stringOr(file.source, ''),
      colors: picked as ThemeColors,
    },
  };
}

export function validateThemeFile(text: string): ThemeFileResult {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return { ok: false, message: THEME_PARSE_ERROR };
  }
  return validateThemeData(data);
}
