import { useEffect } from 'react';
import { useSettingsStore } from '../stores/settingsStore';
import { i18n, languageFromSetting } from './setup';

/** Follows the language setting and keeps the document's lang attribute in step. */
export function useLanguageSync(): void {
  const language = useSettingsStore((state) => state.settings.language);
  useEffect(() => {
    const target = languageFromSetting(language);
    if (i18n.language !== target) void i18n.changeLanguage(target);
    document.documentElement.lang = target;
  }, [language]);
}
