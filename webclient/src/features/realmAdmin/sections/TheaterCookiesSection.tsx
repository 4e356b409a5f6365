import { useTranslation } from 'react-i18next';
import type { RealmSettingsSectionProps } from '../sectionProps';
import styles from '../sections.module.css';

/** Holds the theater's YouTube cookies once the theater is part of the client. */
export function TheaterCookiesSection(_props: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  return (
    <div className={styles.section}>
      <h3 className={styles.heading}>{t('realmAdmin.theater.heading')}</h3>
      <p className={styles.muted}>{t('realmAdmin.theater.placeholder')}</p>
    </div>
  );
}
