import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { isDesktopShell } from '../../../bridge/desktopBridge';
import { useSettingsStore } from '../../../stores/settingsStore';
import styles from './DesktopOptionsSettings.module.css';

// The switches only change the settings; the boot code pushes each change to the shell,
// and the page's values stay the source (they are never read back from the shell).
const OPTIONS = ['openOnStartup', 'minimizeToTray', 'openLinksInApp'] as const;
type DesktopOption = (typeof OPTIONS)[number];

function OptionSwitch({ option }: { option: DesktopOption }) {
  const { t } = useTranslation();
  const id = useId();
  const on = useSettingsStore((state) => state.settings[option]);
  const setSetting = useSettingsStore((state) => state.setSetting);
  return (
    <div className={styles.option}>
      <label htmlFor={id} className={styles.label}>{t(`desktopOptions.${option}.label`)}</label>
      <span id={`${id}-description`} className={styles.description}>{t(`desktopOptions.${option}.description`)}</span>
      <input
        id={id}
        type="checkbox"
        role="switch"
        aria-describedby={`${id}-description`}
        className={styles.switch}
        checked={on}
        onChange={(event) => setSetting(option, event.target.checked)}
      />
    </div>
  );
}

/** Desktop options of the user settings; shown only inside the desktop shell. */
export function DesktopOptionsSettings() {
  const { t } = useTranslation();
  if (!isDesktopShell()) return null;
  return (
    <section className={styles.section} aria-label={t('desktopOptions.title')}>
      <h3 className={styles.heading}>{t('desktopOptions.title')}</h3>
      {OPTIONS.map((option) => (
        <OptionSwitch key={option} option={option} />
      ))}
    </section>
  );
}
