import { describe, expect, it } from 'vitest';
import { LOCAL_KEYS } from '../../storage/keys';
import { useSettingsStore } from '../../stores/settingsStore';
import { useCustomThemesStore } from './customThemesStore';
import { slugifyThemeName, uniqueThemeId } from './themeIdFromName';
import { THEME_COLOR_KEYS } from './themeIds';

const colors = Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, '#0a0b0c']));
const themeText = (themeName: string) => JSON.stringify({ themeName, colors });

describe('theme ids', () => {
  it.each([
    ['Ocean Breeze', 'ocean-breeze'],
    ['Late   Night\tTeal', 'late-night-teal'],
    ['Café Noir!', 'caf-noir'],
    ['???', 'custom-theme'],
    ['日本', 'custom-theme'],
  ])('%j becomes %j', (name, id) => {
    expect(slugifyThemeName(name)).toBe(id);
  });

  it('appends -2, -3 … until the id is free', () => {
    expect(uniqueThemeId('Ocean', [])).toBe('ocean');
    expect(uniqueThemeId('Ocean', ['ocean'])).toBe('ocean-2');
    expect(uniqueThemeId('Ocean', ['ocean', 'ocean-2'])).toBe('ocean-3');
  });

  it('never reuses a built-in theme id', () => {
    expect(uniqueThemeId('Dark Wren', [])).toBe('dark-wren-2');
  });
});

describe('custom theme store', () => {
  it('stores an imported theme under a unique id and applies it at once', () => {
    const store = useCustomThemesStore.getState();
    const first = store.importThemeText(themeText('Ocean'));
    const second = useCustomThemesStore.getState().importThemeText(themeText('Ocean'));
    expect(first.ok && first.theme.id).toBe('ocean');
    expect(second.ok && second.theme.id).toBe('ocean-2');
    expect(useSettingsStore.getState().settings.theme).toBe('ocean-2');
    const saved = JSON.parse(localStorage.getItem(LOCAL_KEYS.customThemes) ?? '[]');
    expect(saved.map((theme: { id: string }) => theme.id)).toEqual(['ocean', 'ocean-2']);
    expect(saved[0]).toEqual({ id: 'ocean', themeName: 'Ocean', author: '', version: '1.0', source: '', colors });
  });

  it('reports the validation message and changes nothing on a bad file', () => {
    const result = useCustomThemesStore.getState().importThemeText('not json');
    expect(result).toEqual({ ok: false, message: 'Failed to parse JSON. Please check the file format.' });
    expect(useCustomThemesStore.getState().themes).toEqual([]);
    expect(useSettingsStore.getState().settings.theme).toBe('dark-wren');
  });

  it('switches back to dark-wren when the active theme is removed', () => {
    useCustomThemesStore.getState().importThemeText(themeText('Ocean'));
    useCustomThemesStore.getState().importThemeText(themeText('Forest'));
    useCustomThemesStore.getState().removeTheme('ocean');
    expect(useSettingsStore.getState().settings.theme).toBe('forest');
    useCustomThemesStore.getState().removeTheme('forest');
    expect(useSettingsStore.getState().settings.theme).toBe('dark-wren');
    expect(JSON.parse(localStorage.getItem(LOCAL_KEYS.customThemes) ?? 'null')).toEqual([]);
  });
});
