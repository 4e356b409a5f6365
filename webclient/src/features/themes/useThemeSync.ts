import { useEffect } from 'react';
import { useSettingsStore } from '../../stores/settingsStore';
import { applyTheme } from './applyTheme';
import { useCustomThemesStore } from './customThemesStore';

/** Keeps the root element's theme in step with the settings and the custom theme list. */
export function useThemeSync(): void {
  const themeId = useSettingsStore((state) => state.settings.theme);
  const customThemes = useCustomThemesStore((state) => state.themes);
  useEffect(() => {
    applyTheme(themeId, customThemes);
  }, [themeId, customThemes]);
}
