import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';
import { LOCAL_KEYS } from '../storage/keys';
import { readJson } from '../storage/webStorage';
import en from './locales/en';
import es from './locales/es';

export type UiLanguage = 'en' | 'es';

export type AreaTexts = (language: UiLanguage) => Record<string, unknown>;

// The feature registry hands its areas' texts over at start (main.tsx and the test
// setup), so this shared module never imports the areas themselves.
let areaTexts: AreaTexts = () => ({});

export function provideAreaTexts(texts: AreaTexts): void {
  areaTexts = texts;
}

export function languageFromSetting(value: unknown): UiLanguage {
  return value === 'es' ? 'es' : 'en';
}

/** The saved language is read straight from storage so the first render is already translated. */
export function savedLanguage(): UiLanguage {
  const settings = readJson<{ language?: unknown }>('local', LOCAL_KEYS.settings);
  return languageFromSetting(settings && typeof settings === 'object' ? settings.language : undefined);
}

export async function initTranslations(language: UiLanguage = savedLanguage()): Promise<typeof i18n> {
  if (!i18n.isInitialized) {
    await i18n.use(initReactI18next).init({
      resources: {
        en: { translation: { ...en, ...areaTexts('en') } },
        es: { translation: { ...es, ...areaTexts('es') } },
      },
      lng: language,
      fallbackLng: 'en',
      interpolation: { escapeValue: false },
      returnNull: false,
      showSupportNotice: false,
    });
  } else if (i18n.language !== language) {
    await i18n.changeLanguage(language);
  }
  return i18n;
}

export { i18n };
