// Tests render the area before it is registered with the application; its texts are
// added to the translations here.
import { i18n, initTranslations } from '../../i18n/setup';
import en from './locales/en';
import es from './locales/es';

export async function provideMarkupTexts(): Promise<void> {
  await initTranslations('en');
  i18n.addResourceBundle('en', 'translation', { markup: en }, true, true);
  i18n.addResourceBundle('es', 'translation', { markup: es }, true, true);
}
