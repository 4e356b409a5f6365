import { useTranslation } from 'react-i18next';
import type { RealmSettingsSectionProps } from '../sectionProps';
import { settingsStyles } from '../../../ui';

/** Holds the theater's YouTube cookies once the theater is part of the client. */
export function TheaterCookiesSection(_props: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  return (
    <div className={settingsStyles.section}>
      <h3 className={settingsStyles.heading}>{t('realmAdmin.theater.heading')}</h3>
      <p className={settingsStyles.hint}>{t('realmAdmin.theater.placeholder')}</p>
    </div>
  );
}
