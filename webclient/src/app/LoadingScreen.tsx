import { useTranslation } from 'react-i18next';
import styles from './LoadingScreen.module.css';

export function LoadingScreen() {
  const { t } = useTranslation();
  return (
    <div className={styles.loading} role="status">
      <span className={styles.dot} aria-hidden="true" />
      <span className="visually-hidden">{t('app.loading')}</span>
    </div>
  );
}
