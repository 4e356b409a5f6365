// Standard emoji in the picker: categories, and the search over characters and words.

export const EMOJI_CATEGORIES = ['people', 'nature', 'food', 'activities', 'travel', 'objects', 'symbols', 'flags'] as const;
export type EmojiCategory = (typeof EMOJI_CATEGORIES)[number];

export interface PickerEmoji {
  emoji: string;
  /** Shown as the tooltip and read out. */
  label: string;
  category: EmojiCategory;
  /** Lower-case words: the name, tags and shortcodes. */
  searchIndex: string;
}

/** Without a search, the category's emoji; with one, an emoji whose character contains the text or whose index holds every term. */
export function emojiToShow(all: readonly PickerEmoji[], category: EmojiCategory, search: string): PickerEmoji[] {
  const wanted = search.trim().toLowerCase();
  if (!wanted) return all.filter((entry) => entry.category === category);
  const terms = wanted.split(/\s+/);
  return all.filter((entry) => entry.emoji.includes(wanted) || terms.every((term) => entry.searchIndex.includes(term)));
}
