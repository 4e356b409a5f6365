import { describe, expect, it } from 'vitest';
import { formatBannedWords, parseBannedWords, parseSlowmode } from './bannedWords';

describe('banned words text', () => {
  it.each([
    ['spam, eggs', ['spam', 'eggs']],
    ['  spam ,, eggs ,', ['spam', 'eggs']],
    [' , ,', []],
    ['', []],
    ['two words, x', ['two words', 'x']],
  ])('%j saves as %j', (text, words) => {
    expect(parseBannedWords(text)).toEqual(words);
  });

  it('shows the saved list joined by commas, which reads back as the same list', () => {
    const words = ['spam', 'two words'];
    expect(formatBannedWords(words)).toBe('spam, two words');
    expect(parseBannedWords(formatBannedWords(words))).toEqual(words);
  });

  it.each([
    ['30', 30],
    ['', 0],
    ['off', 0],
    [' 120 ', 120],
  ])('slow mode %j is %d seconds', (text, seconds) => {
    expect(parseSlowmode(text)).toBe(seconds);
  });
});
