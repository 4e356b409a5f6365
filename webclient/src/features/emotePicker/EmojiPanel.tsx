import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { classNames } from '../../ui/classNames';
import { loadEmojiCatalog } from './emojiCatalogLoader';
import { ItemGrid } from './ItemGrid';
import { EMOJI_CATEGORIES, emojiToShow, type EmojiCategory, type PickerEmoji } from './model/emoji';
import styles from './EmotePicker.module.css';

export const EMOJI_COLUMNS = 8;

/** Standard emoji: a category at a time, or the search results across all of them. */
export function EmojiPanel({ search, onPick }: { search: string; onPick: (emoji: PickerEmoji) => void }) {
  const { t } = useTranslation();
  const [catalog, setCatalog] = useState<PickerEmoji[] | null>(null);
  const [category, setCategory] = useState<EmojiCategory>('people');
  useEffect(() => {
    let live = true;
    void loadEmojiCatalog().then((loaded) => live && setCatalog(loaded ?? []));
    return () => {
      live = false;
    };
  }, []);

  if (!catalog) return <p className={styles.note}>{t('emotePicker.loadingEmoji')}</p>;
  const searching = search.trim() !== '';
  const shown = emojiToShow(catalog, category, search);
  const heading = searching ? t('emotePicker.defaultResults') : t(`emotePicker.categories.${category}`);
  return (
    <>
      {!searching && (
        <div className={styles.categories} role="toolbar" aria-label={t('emotePicker.categoriesLabel')}>
          {EMOJI_CATEGORIES.map((name) => (
            <button
              key={name}
              type="button"
              aria-pressed={name === category}
              className={classNames(styles.category, name === category && styles.categorySelected)}
              onClick={() => setCategory(name)}
            >
              {t(`emotePicker.categories.${name}`)}
            </button>
          ))}
        </div>
      )}
      <h3 className={styles.heading}>{heading}</h3>
      {shown.length === 0 ? (
        <p className={styles.note}>{t('emotePicker.noMatchingDefault')}</p>
      ) : (
        <ItemGrid
          key={searching ? 'results' : category}
          label={heading}
          columns={EMOJI_COLUMNS}
          items={shown.map((entry) => ({ key: entry.emoji, label: entry.label, content: <span className={styles.emoji}>{entry.emoji}</span>, onPick: () => onPick(entry) }))}
        />
      )}
    </>
  );
}
