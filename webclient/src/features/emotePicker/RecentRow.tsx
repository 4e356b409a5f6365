import { useTranslation } from 'react-i18next';
import { ItemGrid } from './ItemGrid';
import type { PickerTab } from './model/sources';
import type { RecentPick } from './recent';
import styles from './EmotePicker.module.css';

type ExpressionPick = Extract<RecentPick, { kind: 'expression' }>;

interface RecentRowProps {
  picks: readonly RecentPick[];
  tab: PickerTab;
  /** Whether a source is listed and allowed on this tab now. */
  usable: (sourceUrl: string) => boolean;
  onEmoji: (emoji: string, label: string) => void;
  onExpression: (pick: ExpressionPick) => void;
}

const ROW = 8;

/** The last picks of this tab that can still be used here. */
export function RecentRow({ picks, tab, usable, onEmoji, onExpression }: RecentRowProps) {
  const { t } = useTranslation();
  const shown = picks
    .filter((pick) => (pick.kind === 'emoji' ? tab === 'emojis' : pick.tab === tab && usable(pick.sourceUrl)))
    .slice(0, tab === 'emojis' ? ROW : ROW / 2);
  if (shown.length === 0) return null;
  return (
    <section className={styles.recent}>
      <h3 className={styles.heading}>{t('emotePicker.recent')}</h3>
      <ItemGrid
        label={t('emotePicker.recent')}
        columns={ROW}
        items={shown.map((pick) =>
          pick.kind === 'emoji'
            ? { key: `emoji ${pick.emoji}`, label: pick.label, content: <span className={styles.emoji}>{pick.emoji}</span>, onPick: () => onEmoji(pick.emoji, pick.label) }
            : { key: `${pick.sourceUrl} ${pick.name}`, label: pick.name, content: <img src={pick.url} alt="" className={styles.emoteImage} />, onPick: () => onExpression(pick) },
        )}
      />
    </section>
  );
}
