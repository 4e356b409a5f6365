import { useTranslation } from 'react-i18next';
import styles from './PlaceholderPage.module.css';

/** Stand-in body of a routed page whose screen ships in a later build. */
export function PlaceholderPage({ name }: { name: string }) {
  const { t } = useTranslation();
  return (
    <main className={styles.page}>
      <h1 className={styles.title}>{name}</h1>
      <p className={styles.body}>{t('lazy.placeholder', { name })}</p>
    </main>
  );
}
