import { useEffect, useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, settingsStyles } from '../../../ui';
import { loadEmojiCategories, type EmojiCategory, type EmojiCategoryId } from './emojiCategories';
import type { EmoteChoice } from './realmLists';
import styles from './WelcomeEditor.module.css';

interface EmojiPanelProps {
  current: string | null;
  emotes: readonly EmoteChoice[];
  onChoose: (emoji: string | null) => void;
  onClose: () => void;
}

/** "Select Emoji": standard emoji by category, or the realm's own emotes as ":name:" codes. */
export function EmojiPanel({ current, emotes, onChoose, onClose }: EmojiPanelProps) {
  const { t } = useTranslation();
  const headingId = useId();
  const [tab, setTab] = useState<'emoji' | 'emotes'>('emoji');
  const [categories, setCategories] = useState<EmojiCategory[] | null>(null);
  const [category, setCategory] = useState<EmojiCategoryId>('people');

  useEffect(() => {
    let live = true;
    void loadEmojiCategories().then((loaded) => live && setCategories(loaded));
    return () => {
      live = false;
    };
  }, []);

  const shown = categories?.find((entry) => entry.id === category)?.emoji ?? [];

  return (
    <div
      className={styles.emojiPanel}
      role="group"
      aria-labelledby={headingId}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        // Escape closes the panel, not the whole settings dialog around it.
        event.stopPropagation();
        onClose();
      }}
    >
      <div className={styles.panelHeader}>
        <h5 id={headingId} className={settingsStyles.label}>{t('welcome.emoji.title')}</h5>
        {current && <Button size="small" variant="ghost" onClick={() => onChoose(null)}>{t('welcome.emoji.clear')}</Button>}
      </div>
      <div className={styles.tabs}>
        <Button size="small" variant={tab === 'emoji' ? 'primary' : 'ghost'} aria-pressed={tab === 'emoji'} onClick={() => setTab('emoji')}>{t('welcome.emoji.tabEmoji')}</Button>
        <Button size="small" variant={tab === 'emotes' ? 'primary' : 'ghost'} aria-pressed={tab === 'emotes'} onClick={() => setTab('emotes')}>{t('welcome.emoji.tabEmotes')}</Button>
      </div>
      {tab === 'emoji' ? (
        <>
          <div className={styles.categories}>
            {(categories ?? []).map((entry) => (
              <button key={entry.id} type="button" className={settingsStyles.chip} aria-pressed={entry.id === category} onClick={() => setCategory(entry.id)}>
                {t(`welcome.emoji.categories.${entry.id}`)}
              </button>
            ))}
          </div>
          {categories === null ? (
            <p className={settingsStyles.note}>{t('welcome.emoji.loading')}</p>
          ) : (
            <div className={styles.emojiGrid}>
              {shown.map((entry) => (
                <button key={entry.char + entry.name} type="button" className={styles.emojiCell} aria-label={entry.name.replace(/_/g, ' ')} title={entry.name} onClick={() => onChoose(entry.char)}>
                  {entry.char}
                </button>
              ))}
            </div>
          )}
        </>
      ) : emotes.length === 0 ? (
        <p className={settingsStyles.note}>{t('welcome.emoji.noEmotes')}</p>
      ) : (
        <div className={styles.emojiGrid}>
          {emotes.map((emote) => (
            <button key={emote.name} type="button" className={styles.emojiCell} aria-label={`:${emote.name}:`} title={`:${emote.name}:`} onClick={() => onChoose(`:${emote.name}:`)}>
              <img src={emote.url} alt="" width={24} height={24} loading="lazy" />
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
