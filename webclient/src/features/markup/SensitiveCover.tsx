import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { coverLabels, isCovered } from './contentFilter';
import { useContentPreferences } from './contentPreferences';
import styles from './Markup.module.css';

const KNOWN_LABELS: Record<string, string> = { Spoiler: 'markup.cover.spoiler', Lewd: 'markup.cover.lewd', Blood: 'markup.cover.blood', Gore: 'markup.cover.gore' };

/** Draws its children, or a reveal cover when the tags ask for one. */
export function SensitiveCover({ tags, children }: { tags: unknown; children: ReactNode }) {
  const { t } = useTranslation();
  const preferences = useContentPreferences();
  const [revealed, setRevealed] = useState(false);
  if (revealed || !isCovered(tags, preferences)) return <>{children}</>;
  return (
    <div className={styles.cover} role="group" aria-label={t('markup.cover.label')}>
      <span className={styles.coverTags}>
        {coverLabels(tags).map((label) => (
          <span key={label} className={styles.coverTag}>
            {KNOWN_LABELS[label] ? t(KNOWN_LABELS[label]) : label}
          </span>
        ))}
      </span>
      <button type="button" className={styles.revealButton} onClick={() => setRevealed(true)}>
        {t('markup.cover.reveal')}
      </button>
    </div>
  );
}
