// The standard emoji shortcode table, built from the emoji data sets. Only ever imported
// lazily (emojiShortcodes.ts), so the data travels in a chunk of its own.
import { gemoji } from 'gemoji';
import iamcal from 'emoji-datasource/emoji.json';
import cldrShortcodes from 'emojibase-data/en/shortcodes/cldr.json';
import emojibaseShortcodes from 'emojibase-data/en/shortcodes/emojibase.json';
import { normaliseCodeName } from './emoteCodes';

type ShortcodeSet = Record<string, string | string[]>;

interface IamcalEntry {
  unified: string;
  short_names?: string[];
}

const codePointKey = (hex: string) => hex.toUpperCase().split('-').filter((part) => part !== 'FE0F').join('-');
const fromHex = (hex: string) => String.fromCodePoint(...hex.split('-').map((part) => parseInt(part, 16)));

/** shortcode → emoji; the first set that names a shortcode decides it. */
export function buildEmojiTable(): Map<string, string> {
  // The fully qualified character of each code point key, with its presentation selector.
  const characters = new Map<string, string>();
  for (const entry of iamcal as IamcalEntry[]) characters.set(codePointKey(entry.unified), fromHex(entry.unified));
  const character = (hex: string) => characters.get(codePointKey(hex)) ?? fromHex(hex);

  const table = new Map<string, string>();
  const add = (shortcode: string, emoji: string) => {
    const name = normaliseCodeName(shortcode.replace(/:/g, ''));
    if (name && !table.has(name)) table.set(name, emoji);
  };
  const addSet = (set: ShortcodeSet) => {
    for (const [hex, names] of Object.entries(set)) {
      if (!/^[0-9A-F]+(-[0-9A-F]+)*$/i.test(hex)) continue;
      for (const name of Array.isArray(names) ? names : [names]) add(name, character(hex));
    }
  };
  addSet(emojibaseShortcodes as ShortcodeSet);
  for (const entry of iamcal as IamcalEntry[]) for (const name of entry.short_names ?? []) add(name, fromHex(entry.unified));
  for (const entry of gemoji) for (const name of entry.names) add(name, entry.emoji);
  addSet(cldrShortcodes as ShortcodeSet);
  return table;
}
