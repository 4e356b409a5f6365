// Standard emoji shortcodes. The table is built once, the first time a text that may hold
// one is shown, from a lazily loaded chunk; until then only the fixed names answer.

// These two always mean their emoji, whatever the data sets say.
const FIXED: ReadonlyMap<string, string> = new Map([
  ['skull', '\u{1F480}'],
  ['skull_crossbones', '\u2620\uFE0F'],
]);

let table: Map<string, string> | null = null;
let loading: Promise<Map<string, string> | null> | null = null;
const listeners = new Set<() => void>();

export function loadEmojiTable(): Promise<Map<string, string> | null> {
  if (!loading) {
    loading = import('./emojiTable')
      .then((module) => {
        table = module.buildEmojiTable();
        listeners.forEach((listener) => listener());
        return table;
      })
      .catch(() => null);
  }
  return loading;
}

export const emojiTableLoaded = () => table !== null;

/** The emoji of a normalised shortcode, or null (also while the table is not loaded). */
export function emojiForShortcode(name: string): string | null {
  return FIXED.get(name) ?? table?.get(name) ?? null;
}

export function subscribeEmojiTable(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
