import { describe, expect, it } from 'vitest';
import { buildEmojiTable } from './emojiTable';
import { emojiForShortcode, loadEmojiTable } from './emojiShortcodes';

describe('emoji shortcodes', () => {
  it.each([
    ['thumbsup', '\u{1F44D}'],
    ['heart', '\u2764\uFE0F'],
    ['grinning', '\u{1F600}'],
    ['flag-es', '\u{1F1EA}\u{1F1F8}'],
    ['skull', '\u{1F480}'],
  ])('maps %s', (shortcode, emoji) => {
    expect(buildEmojiTable().get(shortcode)).toBe(emoji);
  });

  it('answers the fixed names before the table has loaded, the rest after', async () => {
    expect(emojiForShortcode('skull_crossbones')).toBe('\u2620\uFE0F');
    await loadEmojiTable();
    expect(emojiForShortcode('thumbsup')).toBe('\u{1F44D}');
    expect(emojiForShortcode('no_such_emoji_here')).toBeNull();
  });
});
