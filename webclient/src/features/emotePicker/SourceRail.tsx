import { Smile, Star } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Tooltip } from '../../ui';
import { classNames } from '../../ui/classNames';
import type { PickerSource } from './model/sources';
import styles from './EmotePicker.module.css';

interface SourceRailProps {
  sources: readonly PickerSource[];
  selected: string | null;
  allowed: (source: PickerSource) => boolean;
  onSelect: (source: PickerSource) => void;
}

function SourceIcon({ source }: { source: PickerSource }) {
  if (source.isDefault) return <Smile size={20} aria-hidden="true" />;
  if (source.icon) return <img src={source.icon} alt="" className={styles.sourceImage} />;
  if (source.isPersonal) return <Star size={20} aria-hidden="true" />;
  return <span aria-hidden="true">{source.name.slice(0, 1).toUpperCase()}</span>;
}

/** One button per source; a source the tab does not allow stays listed, disabled, and says why. */
export function SourceRail({ sources, selected, allowed, onSelect }: SourceRailProps) {
  const { t } = useTranslation();
  const hasRealm = sources.some((source) => !source.isDefault && !source.isPersonal);
  return (
    <nav className={styles.rail} aria-label={t('emotePicker.sources')}>
      {sources.map((source) => {
        const enabled = allowed(source);
        const name = source.isCurrent ? t('emotePicker.currentServer', { name: source.name }) : source.name;
        return (
          <Tooltip key={source.url} content={enabled ? name : t('emotePicker.externalNotAllowed')} placement="bottom">
            <button
              type="button"
              aria-label={name}
              aria-pressed={source.url === selected}
              aria-disabled={enabled ? undefined : true}
              className={classNames(styles.source, source.url === selected && styles.sourceSelected, source.isCurrent && styles.sourceCurrent, !enabled && styles.sourceDisabled)}
              onClick={() => enabled && onSelect(source)}
            >
              <SourceIcon source={source} />
            </button>
          </Tooltip>
        );
      })}
      {!hasRealm && <p className={styles.railNote}>{t('emotePicker.noServers')}</p>}
    </nav>
  );
}
