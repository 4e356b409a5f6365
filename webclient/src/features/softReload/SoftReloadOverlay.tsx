import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SESSION_KEYS } from '../../storage/keys';
import { readItem, removeItem } from '../../storage/webStorage';
import styles from './SoftReloadOverlay.module.css';

export const SOFT_RELOAD_OVERLAY_MS = 550;

/** Read once at start: the previous page asked for the overlay before reloading. */
export const softReloadOverlayRequested = (): boolean => readItem('session', SESSION_KEYS.softReloadOverlay) === '1';

export function SoftReloadOverlay({ initiallyVisible }: { initiallyVisible: boolean }) {
  const { t } = useTranslation();
  const [visible, setVisible] = useState(initiallyVisible);
  useEffect(() => {
    if (!initiallyVisible) return undefined;
    const timer = setTimeout(() => {
      removeItem('session', SESSION_KEYS.softReloadOverlay);
      setVisible(false);
    }, SOFT_RELOAD_OVERLAY_MS);
    return () => clearTimeout(timer);
  }, [initiallyVisible]);
  if (!visible) return null;
  return (
    <div className={styles.overlay} role="status" aria-live="polite">
      <span className={styles.pill}>{t('softReload.overlay')}</span>
    </div>
  );
}
