import { useId, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../stores/channelStore';
import type { RealmSettingsSectionProps } from '../realmAdmin';
import { WebhookScreen } from './WebhookScreen';
import { classNames, settingsStyles } from '../../ui';
import styles from './Webhooks.module.css';

/** "Webhooks": choose a channel or a category, then manage its webhooks. */
export function WebhooksSection(_props: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const selectId = useId();
  const channels = useChannelStore((state) => state.channels);
  const categories = useChannelStore((state) => state.categories);
  const targets = useMemo(
    () => [
      ...[...channels].sort((a, b) => a.position - b.position).map((channel) => ({ value: `channel:${channel.id}`, label: t('webhooks.channelOption', { name: channel.name }) })),
      ...[...categories].sort((a, b) => a.position - b.position).map((category) => ({ value: `category:${category.id}`, label: t('webhooks.categoryOption', { name: category.name }) })),
    ],
    [channels, categories, t],
  );
  const [chosen, setChosen] = useState<string | null>(null);
  const value = chosen && targets.some((target) => target.value === chosen) ? chosen : (targets[0]?.value ?? null);
  // A stable owner object per choice, so the screen loads once per choice.
  const owner = useMemo(() => {
    if (!value) return null;
    const [kind, id] = value.split(':') as ['channel' | 'category', string];
    return { kind, id };
  }, [value]);

  return (
    <div className={settingsStyles.section}>
      <p className={settingsStyles.note}>{t('webhooks.intro')}</p>
      {targets.length === 0 ? (
        <p className={settingsStyles.hint}>{t('webhooks.noTargets')}</p>
      ) : (
        <div className={classNames(settingsStyles.field, styles.targetField)}>
          <label htmlFor={selectId} className={settingsStyles.label}>
            {t('webhooks.target')}
          </label>
          <select id={selectId} className={styles.select} value={value ?? ''} onChange={(event) => setChosen(event.target.value)}>
            {targets.map((target) => (
              <option key={target.value} value={target.value}>
                {target.label}
              </option>
            ))}
          </select>
        </div>
      )}
      {owner && <WebhookScreen key={`${owner.kind}:${owner.id}`} owner={owner} />}
    </div>
  );
}
