import { useTranslation } from 'react-i18next';
import { settingsStyles } from '../../../ui';
import styles from '../sections.module.css';

/** What the realm server says about its own build. */
export function ServerVersion({ info }: { info: Record<string, unknown> | null }) {
  const { t } = useTranslation();
  if (!info) return null;
  const text = (value: unknown) => (typeof value === 'string' || typeof value === 'number' ? String(value) : '—');
  return (
    <div className={styles.card}>
      <h4 className={styles.subheading}>{t('realmAdmin.overview.version')}</h4>
      <dl className={styles.versionList}>
        <dt>{t('realmAdmin.overview.versionLabel')}</dt>
        <dd>{text(info.version)}</dd>
        <dt>{t('realmAdmin.overview.gitHash')}</dt>
        <dd className={styles.code}>{text(info.gitHash)}</dd>
      </dl>
      {typeof info.buildInfo === 'string' && info.buildInfo !== '' && <p className={settingsStyles.hint}>{t('realmAdmin.overview.build', { info: info.buildInfo })}</p>}
    </div>
  );
}
