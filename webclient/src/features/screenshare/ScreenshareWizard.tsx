import { MonitorUp } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import styles from './ScreenshareWizard.module.css';

/** The screen-share setup wizard, shown alone in the shell's wizard window. */
export default function ScreenshareWizard() {
  const { t } = useTranslation();
  return (
    <main className={styles.wizard} data-testid="screenshare-wizard">
      <div className={styles.card}>
        <span className={styles.icon} aria-hidden="true"><MonitorUp size={28} /></span>
        <h1 className={styles.title}>{t('screenshare.wizard.title')}</h1>
        <p className={styles.body}>{t('screenshare.wizard.body')}</p>
      </div>
    </main>
  );
}
