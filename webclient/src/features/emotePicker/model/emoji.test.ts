import { describe, expect, it } from 'vitest';
import { emojiToShow, type PickerEmoji } from './emoji';

const all: PickerEmoji[] = [
  { emoji: '😀', label: 'grinning face', category: 'people', searchIndex: 'grinning face smile happy grinning' },
  { emoji: '👍', label: 'thumbs up', category: 'people', searchIndex: 'thumbs up +1 like thumbsup' },
  { emoji: '🐶', label: 'dog face', category: 'nature', searchIndex: 'dog face pet puppy dog' },
  { emoji: '🌭', label: 'hot dog', category: 'food', searchIndex: 'hot dog frankfurter hotdog sausage' },
];

describe('standard emoji to show', () => {
  it.each([
    ['the category without a search', 'people', '', ['😀', '👍']],
    ['blank search as no search', 'nature', '   ', ['🐶']],
    ['every category for a word', 'people', 'dog', ['🐶', '🌭']],
    ['every term must be in the index', 'people', 'HOT dog', ['🌭']],
    ['terms in any order', 'people', 'face dog', ['🐶']],
    ['the character itself', 'flags', '👍', ['👍']],
    ['nothing for an unknown word', 'people', 'lantern', []],
  ] as const)('%s', (_case, category, search, expected) => {
    expect(emojiToShow(all, category, search).map((entry) => entry.emoji)).toEqual(expected);
  });
});
