import { useTranslation } from 'react-i18next';
import { AUTH_BASE } from '../../config/authBase';
import { Button } from '../../ui';
import { httpOrigin } from '../markup';
import { ItemGrid } from './ItemGrid';
import { retryManifest, usePickerManifests } from './manifestStore';
import { filterExpressions, manifestItems, type PickerExpression } from './model/expressions';
import type { PickerSource, PickerTab } from './model/sources';
import styles from './EmotePicker.module.css';

export const EMOTE_COLUMNS = 6;
export const STICKER_COLUMNS = 3;

interface ExpressionPanelProps {
  source: PickerSource;
  tab: PickerTab;
  search: string;
  onPick: (item: PickerExpression) => void;
}

/** The emotes or stickers of one personal or realm source, with its loading and empty texts. */
export function ExpressionPanel({ source, tab, search, onPick }: ExpressionPanelProps) {
  const { t } = useTranslation();
  const state = usePickerManifests((store) => store.bySource[source.url]);
  const section = `${source.isPersonal ? 'personal' : 'server'}${tab === 'emojis' ? 'Emotes' : 'Stickers'}` as const;
  const heading = t(`emotePicker.sections.${section}`);

  let body;
  if (state?.error != null) {
    body = (
      <div className={styles.failure} role="alert">
        <p>{state.error || t('emotePicker.loadFailed')}</p>
        <Button size="small" onClick={() => void retryManifest(source)}>
          {t('emotePicker.retry')}
        </Button>
      </div>
    );
  } else if (!state?.data) {
    body = <p className={styles.note}>{t('emotePicker.loadingExpressions')}</p>;
  } else {
    const origin = (source.isPersonal ? httpOrigin(AUTH_BASE) : httpOrigin(source.url)) ?? '';
    const all = manifestItems(state.data, origin, tab);
    const shown = filterExpressions(all, search);
    if (shown.length === 0) {
      body = <p className={styles.note}>{t(all.length === 0 ? `emotePicker.noneAvailable.${section}` : `emotePicker.noMatching.${section}`)}</p>;
    } else {
      const sticker = tab === 'stickers';
      body = (
        <ItemGrid
          key={`${source.url} ${tab}`}
          label={heading}
          columns={sticker ? STICKER_COLUMNS : EMOTE_COLUMNS}
          large={sticker}
          items={shown.map((item) => ({
            key: item.name,
            label: item.name,
            content: <img src={item.url} alt="" className={sticker ? styles.stickerImage : styles.emoteImage} loading="lazy" />,
            onPick: () => onPick(item),
          }))}
        />
      );
    }
  }
  return (
    <>
      <h3 className={styles.heading}>{heading}</h3>
      {body}
    </>
  );
}
