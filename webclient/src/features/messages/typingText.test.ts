import { beforeAll, describe, expect, it } from 'vitest';
import { i18n, initTranslations } from '../../i18n/setup';
import { typingText } from './typingText';

describe('typingText', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  it.each([
    ['en', [], ''],
    ['en', ['ana'], 'ana is typing...'],
    ['en', ['ana', 'bo'], 'ana and bo are typing...'],
    ['en', ['ana', 'bo', 'cy'], 'Several people are typing...'],
    ['es', ['ana'], 'ana está escribiendo...'],
    ['es', ['ana', 'bo', 'cy'], 'Varias personas están escribiendo...'],
  ])('%s %j', (language, names, expected) => {
    const t = i18n.getFixedT(language);
    expect(typingText(names, (key, values) => t(key, values))).toBe(expected);
  });
});
