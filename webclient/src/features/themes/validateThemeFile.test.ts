import { describe, expect, it } from 'vitest';
import { THEME_COLOR_KEYS } from './themeIds';
import { validateThemeFile } from './validateThemeFile';

const colors = Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, '#123456']));
const file = (overrides: Record<string, unknown>) => JSON.stringify({ themeName: 'Sunset', colors, ...overrides });

describe('validateThemeFile', () => {
  it.each([
    ['text that is not JSON', '{"themeName": ', 'Failed to parse JSON. Please check the file format.'],
    ['a blank name', file({ themeName: '   ' }), 'Invalid theme: "themeName" must be a non-empty string.'],
    ['a name that is not text', file({ themeName: 7 }), 'Invalid theme: "themeName" must be a non-empty string.'],
    ['a JSON array', '[]', 'Invalid theme: "themeName" must be a non-empty string.'],
    ['no colours', file({ colors: undefined }), 'Invalid theme: missing "colors" object.'],
    ['colours as a list', file({ colors: ['#fff'] }), 'Invalid theme: missing "colors" object.'],
    ['a missing key', file({ colors: { ...colors, 'accent-hover': undefined } }), 'Invalid theme: missing required color key "accent-hover".'],
    ['a named colour', file({ colors: { ...colors, accent: 'red' } }), 'Invalid theme: color "accent" must be a hex value (e.g. #ff0000).'],
    ['two hex digits', file({ colors: { ...colors, border: '#ab' } }), 'Invalid theme: color "border" must be a hex value (e.g. #ff0000).'],
    ['nine hex digits', file({ colors: { ...colors, border: '#123456789' } }), 'Invalid theme: color "border" must be a hex value (e.g. #ff0000).'],
    ['a number as colour', file({ colors: { ...colors, 'bg-chat': 0xffffff } }), 'Invalid theme: color "bg-chat" must be a hex value (e.g. #ff0000).'],
  ])('rejects %s', (_name, text, message) => {
    expect(validateThemeFile(text)).toEqual({ ok: false, message });
  });

  it('checks the colour keys in their fixed order', () => {
    const result = validateThemeFile(file({ colors: { accent: 'nope' } }));
    expect(result).toEqual({ ok: false, message: 'Invalid theme: missing required color key "bg-deepest".' });
  });

  it('accepts 3 to 8 hex digits and fills optional fields', () => {
    const result = validateThemeFile(file({ themeName: '  Sunset  ', author: 5, colors: { ...colors, accent: '#abc', border: '#11223344' } }));
    expect(result).toEqual({
      ok: true,
      theme: {
        themeName: 'Sunset',
        author: '',
        version: '1.0',
        source: '',
        colors: { ...colors, accent: '#abc', border: '#11223344' },
      },
    });
  });

  it('keeps only the twelve colour keys', () => {
    const result = validateThemeFile(file({ colors: { ...colors, 'x-extra': 'url(javascript:alert(1))' } }));
    expect(result.ok && Object.keys(result.theme.colors)).toEqual([...THEME_COLOR_KEYS]);
  });
});
