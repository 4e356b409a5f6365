/** The word list as the text field shows it. */
export const formatBannedWords = (words: readonly string[]): string => words.join(', ');

/** Comma-separated words, each trimmed; blank entries (",," or a trailing comma) are dropped. */
export const parseBannedWords = (text: string): string[] =>
  text
    .split(',')
    .map((word) => word.trim())
    .filter((word) => word !== '');

/** Seconds of the default slow mode; anything that does not read as a number is 0 (off). */
export function parseSlowmode(text: string): number {
  const value = Number.parseInt(text.trim(), 10);
  return Number.isFinite(value) ? value : 0;
}
