// The standard emoji of the picker, built from the emoji data sets. Only ever imported lazily
// (emojiCatalogLoader.ts), so the data travels in chunks of its own, shared with the
// renderer's shortcode table.
import compact from 'emojibase-data/en/compact.json';
import emojibaseShortcodes from 'emojibase-data/en/shortcodes/emojibase.json';
import { gemoji } from 'gemoji';
import type { EmojiCategory, PickerEmoji } from './model/emoji';

interface CompactEntry {
  unicode: string;
  label: string;
  hexcode: string;
  group?: number;
  order?: number;
  tags?: string[];
}

// emojibase's groups; 2 (skin tone and hair components) is not offered.
const CATEGORY_OF_GROUP: Record<number, EmojiCategory> = {
  0: 'people',
  1: 'people',
  3: 'nature',
  4: 'food',
  5: 'travel',
  6: 'activities',
  7: 'objects',
  8: 'symbols',
  9: 'flags',
};

const bare = (emoji: string) => emoji.replace(/\uFE0F/g, '');

export function buildEmojiCatalog(): PickerEmoji[] {
  const aliases = new Map<string, string[]>();
  for (const entry of gemoji) aliases.set(bare(entry.emoji), [...entry.names, ...entry.tags]);
  const shortcodes = emojibaseShortcodes as Record<string, string | string[]>;
  return (compact as unknown as CompactEntry[])
    .filter((entry) => entry.group !== undefined && CATEGORY_OF_GROUP[entry.group] !== undefined)
    .sort((a, b) => (a.order ?? 0) - (b.order ?? 0))
    .map((entry) => {
      const codes = shortcodes[entry.hexcode] ?? [];
      const words = [entry.label, ...(entry.tags ?? []), ...(Array.isArray(codes) ? codes : [codes]), ...(aliases.get(bare(entry.unicode)) ?? [])];
      return { emoji: entry.unicode, label: entry.label, category: CATEGORY_OF_GROUP[entry.group as number], searchIndex: words.join(' ').toLowerCase() };
    });
}
