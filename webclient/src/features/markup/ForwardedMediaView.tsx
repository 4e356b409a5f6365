import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSettingsStore } from '../../stores/settingsStore';
import { forwardedIsImage, type ForwardedMedia } from './forwarded';
import { ExternalLink } from './MarkupLink';
import { messageTimeLabel } from './timeLabels';
import styles from './Embeds.module.css';
import { GuardedImg } from './GuardedMedia';

export function ForwardedMediaView({ item }: { item: ForwardedMedia }) {
  const { t } = useTranslation();
  const timeFormat = useSettingsStore((state) => state.settings.timeFormat);
  const [now] = useState(() => Date.now());
  const when =
    item.atSeconds === null
      ? ''
      : ` • ${messageTimeLabel(item.atSeconds * 1000, now, { timeFormat }, {
          today: (time) => t('markup.time.today', { time }),
          yesterday: (time) => t('markup.time.yesterday', { time }),
        })}`;
  return (
    <div className={styles.forwarded}>
      <span className={styles.forwardedFrom}>{`${t('markup.forwardedFrom', { name: item.realmName ?? t('markup.unknownRealm') })}${when}`}</span>
      {forwardedIsImage(item.url) ? (
        <ExternalLink url={item.url}>
          <GuardedImg className={styles.media} src={item.url} alt="" loading="lazy" fallback={item.url} />
        </ExternalLink>
      ) : (
        <ExternalLink url={item.url}>{item.url}</ExternalLink>
      )}
    </div>
  );
}
