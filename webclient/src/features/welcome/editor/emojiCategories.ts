// Standard emoji grouped for the answer's emoji panel. The data is the same set the markup area
// loads for shortcodes, fetched only when a panel first opens.

export type EmojiCategoryId = 'people' | 'nature' | 'food' | 'activities' | 'travel' | 'objects' | 'symbols' | 'flags';

export interface EmojiCategory {
  id: EmojiCategoryId;
  emoji: { char: string; name: string }[];
}

// Faces and people share the first tab, as they do in the panels people know.
const SOURCE_CATEGORY: Record<string, EmojiCategoryId> = {
  'Smileys & Emotion': 'people',
  'People & Body': 'people',
  'Animals & Nature': 'nature',
  'Food & Drink': 'food',
  Activities: 'activities',
  'Travel & Places': 'travel',
  Objects: 'objects',
  Symbols: 'symbols',
  Flags: 'flags',
};

export const CATEGORY_ORDER: readonly EmojiCategoryId[] = ['people', 'nature', 'food', 'activities', 'travel', 'objects', 'symbols', 'flags'];

let loading: Promise<EmojiCategory[]> | null = null;

export function loadEmojiCategories(): Promise<EmojiCategory[]> {
  loading ??= import('gemoji')
    .then(({ gemoji }) => {
      const groups = new Map<EmojiCategoryId, EmojiCategory['emoji']>(CATEGORY_ORDER.map((id) => [id, []]));
      for (const entry of gemoji) {
        const id = SOURCE_CATEGORY[entry.category];
        if (id) groups.get(id)!.push({ char: entry.emoji, name: entry.names[0] ?? entry.description });
      }
      return CATEGORY_ORDER.map((id) => ({ id, emoji: groups.get(id)! }));
    })
    .catch(() => {
      loading = null;
      return [];
    });
  return loading;
}
