import { useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import styles from './Markup.module.css';

/** Hidden until clicked, or until Enter or Space is pressed on it. */
export function Spoiler({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const [shown, setShown] = useState(false);
  if (shown) return <span className={styles.spoilerShown}>{children}</span>;
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      setShown(true);
    }
  };
  return (
    <span role="button" tabIndex={0} aria-label={t('markup.spoiler')} className={styles.spoiler} onClick={() => setShown(true)} onKeyDown={onKeyDown}>
      <span aria-hidden="true">{children}</span>
    </span>
  );
}
