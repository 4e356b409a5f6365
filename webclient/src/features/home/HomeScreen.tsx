import { useTranslation } from 'react-i18next';
import { useVersionStore } from '../../stores/versionStore';
import { classNames } from '../../ui/classNames';
import { EntryChoices } from './EntryChoices';
import { HomeHero } from './HomeHero';
import styles from './HomeScreen.module.css';
import { HomeTopBar } from './HomeTopBar';

/** The start screen when nobody is signed in and no realm is chosen yet. */
export function HomeScreen() {
  const { t } = useTranslation();
  const clientVersion = useVersionStore((state) => state.clientVersion);
  return (
    <div className={styles.screen}>
      <div className={styles.glow} aria-hidden="true" />
      <div className={classNames(styles.glow, styles.glowSecond)} aria-hidden="true" />
      <HomeTopBar />
      <main className={styles.content}>
        <HomeHero />
        <EntryChoices />
      </main>
      <footer className={styles.footer}>{t('home.footer', { version: clientVersion })}</footer>
    </div>
  );
}
