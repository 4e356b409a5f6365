import { Palette } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useSettingsStore } from '../../stores/settingsStore';
import { IconButton, Menu } from '../../ui';
import { BUILT_IN_THEME_IDS } from './themeIds';

/** An icon button whose menu switches between the built-in themes. */
export function ThemeMenu() {
  const { t } = useTranslation();
  const theme = useSettingsStore((state) => state.settings.theme);
  const setSetting = useSettingsStore((state) => state.setSetting);
  return (
    <Menu
      label={t('themes.label')}
      items={BUILT_IN_THEME_IDS.map((id) => ({
        id,
        label: t(`themes.names.${id}`),
        checked: theme === id,
        onSelect: () => setSetting('theme', id),
      }))}
      trigger={({ ref, ...props }) => <IconButton ref={ref} label={t('themes.label')} icon={<Palette size={20} />} {...props} />}
    />
  );
}
