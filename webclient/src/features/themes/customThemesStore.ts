import { LOCAL_KEYS } from '../../storage/keys';
import { readJson, writeItem } from '../../storage/webStorage';
import { defineStore } from '../../stores/defineStore';
import { useSettingsStore } from '../../stores/settingsStore';
import { uniqueThemeId } from './themeIdFromName';
import { FALLBACK_THEME_ID, type CustomTheme } from './themeIds';
import { validateThemeData, validateThemeFile, type ThemeFileResult } from './validateThemeFile';

function loadStoredThemes(): CustomTheme[] {
  const stored = readJson<unknown>('local', LOCAL_KEYS.customThemes);
  if (!Array.isArray(stored)) return [];
  const themes: CustomTheme[] = [];
  for (const entry of stored) {
    if (!entry || typeof entry !== 'object' || typeof (entry as { id?: unknown }).id !== 'string') continue;
    const checked = validateThemeData(entry);
    if (checked.ok) themes.push({ id: (entry as { id: string }).id, ...checked.theme });
  }
  return themes;
}

const persist = (themes: CustomTheme[]) => writeItem('local', LOCAL_KEYS.customThemes, JSON.stringify(themes));

export type ImportOutcome = { ok: true; theme: CustomTheme } | { ok: false; message: string };

export const useCustomThemesStore = defineStore(
  () => ({ themes: loadStoredThemes() }),
  (set, get) => ({
    /** Validates a theme file, stores it under a unique id and makes it the active theme. */
    importThemeText: (text: string): ImportOutcome => {
      const result: ThemeFileResult = validateThemeFile(text);
      if (!result.ok) return { ok: false, message: result.message };
      const existing = get().themes;
      const theme: CustomTheme = { id: uniqueThemeId(result.theme.themeName, existing.map((t) => t.id)), ...result.theme };
      const themes = [...existing, theme];
      persist(themes);
      set({ themes });
      useSettingsStore.getState().setSetting('theme', theme.id);
      return { ok: true, theme };
    },
    removeTheme: (id: string) => {
      const themes = get().themes.filter((theme) => theme.id !== id);
      persist(themes);
      set({ themes });
      const settings = useSettingsStore.getState();
      if (settings.settings.theme === id) settings.setSetting('theme', FALLBACK_THEME_ID);
    },
  }),
);
