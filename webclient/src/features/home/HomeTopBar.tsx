import { Languages } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { LANGUAGES, type Language } from '../../settings/defaults';
import { publicAssetUrl } from '../../storage/assetUrl';
import { useSettingsStore } from '../../stores/settingsStore';
import { IconButton, Menu } from '../../ui';
import { ThemeMenu } from '../themes';
import styles from './HomeTopBar.module.css';

const LANGUAGE_NAMES: Record<Language, string> = { en: 'English', es: 'Español' };

export function HomeTopBar() {
  const { t } = useTranslation();
  const language = useSettingsStore((state) => state.settings.language);
  const setSetting = useSettingsStore((state) => state.setSetting);

  return (
    <header className={styles.bar}>
      <span className={styles.brand}>
        <img className={styles.logo} src={publicAssetUrl('favicon.svg')} alt="" width={36} height={36} />
        {t('app.name')}
      </span>
      <div className={styles.tools}>
        <Menu
          label={t('home.languageLabel')}
          items={LANGUAGES.map((code) => ({
            id: code,
            label: LANGUAGE_NAMES[code],
            checked: language === code,
            onSelect: () => setSetting('language', code),
          }))}
          trigger={({ ref, ...props }) => (
            <IconButton ref={ref} label={t('home.languageLabel')} icon={<Languages size={20} />} {...props} />
          )}
        />
        <ThemeMenu />
      </div>
    </header>
  );
}
