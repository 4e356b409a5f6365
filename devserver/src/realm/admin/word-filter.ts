const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * The first banned word the text contains as a whole word, ignoring case; null when none. A word
 * inside a longer word does not count, so "ass" does not catch "class".
 */
export function findBannedWord(text: string, bannedWords: readonly string[]): string | null {
  for (const word of bannedWords) {
    const trimmed = word.trim();
    if (!trimmed) continue;
    const pattern = new RegExp(`(?<![\\p{L}\\p{N}_])${escapeRegExp(trimmed)}(?![\\p{L}\\p{N}_])`, 'iu');
    if (pattern.test(text.normalize('NFKC'))) return trimmed;
  }
  return null;
}

export const FILTERED_MESSAGE = 'Your message contains a word that is not allowed on this server.';
