import { TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { isDesktopShell } from '../bridge/desktopBridge';
import { clearCachesAndReload } from '../lifecycle/hardReload';
import { Button } from '../ui';
import { DesktopUpdatesBox } from './DesktopUpdatesBox';
import { errorMessageOf } from './isModuleLoadError';
import styles from './LoadFailureScreen.module.css';

interface Props {
  label?: string;
  error: unknown;
  onIgnore?: () => void;
}

export function LoadFailureScreen({ label, error, onIgnore }: Props) {
  const { t } = useTranslation();
  const heading = label ? t('failure.headingWithLabel', { label }) : t('failure.headingPlain');
  const message = errorMessageOf(error) || t('failure.unknownError');
  return (
    <div className={styles.screen} role="alert">
      <div className={styles.card}>
        <span className={styles.icon} aria-hidden="true"><TriangleAlert size={24} /></span>
        <h1 className={styles.heading}>{heading}</h1>
        <p className={styles.body}>{t('failure.body')}</p>
        <p className={styles.error} data-testid="load-failure-error">{message}</p>
        <div className={styles.actions}>
          <Button variant="primary" onClick={() => void clearCachesAndReload()}>{t('failure.clearCacheReload')}</Button>
          {onIgnore && <Button variant="ghost" onClick={onIgnore}>{t('failure.ignore')}</Button>}
        </div>
        {isDesktopShell() && <DesktopUpdatesBox />}
      </div>
    </div>
  );
}
