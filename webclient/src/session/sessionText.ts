import { i18n } from '../i18n/setup';
import en from '../i18n/locales/en';

export type SessionTextKey = keyof (typeof en)['session'];

/** A session message in the user's language (English before translations are ready). */
export function sessionText(key: SessionTextKey): string {
  return i18n.isInitialized ? i18n.t(`session.${key}`) : en.session[key];
}
