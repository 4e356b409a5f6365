// The emoji data sets are plain JSON files; the build reads them, the type check takes
// them as they are described here.
declare module 'emoji-datasource/emoji.json' {
  const entries: { unified: string; short_names?: string[] }[];
  export default entries;
}
declare module 'emojibase-data/en/shortcodes/*.json' {
  const shortcodes: Record<string, string | string[]>;
  export default shortcodes;
}
