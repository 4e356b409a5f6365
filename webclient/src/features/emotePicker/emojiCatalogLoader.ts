import type { PickerEmoji } from './model/emoji';

let loading: Promise<PickerEmoji[] | null> | null = null;

/** The standard emoji, loaded once; null when the chunk could not be had. */
export function loadEmojiCatalog(): Promise<PickerEmoji[] | null> {
  loading ??= import('./emojiCatalog').then((module) => module.buildEmojiCatalog()).catch(() => {
    // A failed chunk may load on a later try (the network came back).
    loading = null;
    return null;
  });
  return loading;
}
