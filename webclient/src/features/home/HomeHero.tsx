import { motion } from 'framer-motion';
import { AudioLines, LockKeyhole, ServerCog } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import styles from './HomeHero.module.css';

const FEATURES = [
  { key: 'home.features.selfHosted', Icon: ServerCog },
  { key: 'home.features.voice', Icon: AudioLines },
  { key: 'home.features.private', Icon: LockKeyhole },
] as const;

const ENTER = { initial: { opacity: 0, y: 16 }, animate: { opacity: 1, y: 0 } };
const EASE = [0.2, 0.8, 0.2, 1] as const;

/**
 * The welcome heading and the product highlights, in two blocks: on a narrow or short
 * window the entry cards sit between them, so the ways in are visible without scrolling.
 */
export function HomeHero() {
  const { t } = useTranslation();
  return (
    <>
      <motion.section className={styles.heading} {...ENTER} transition={{ duration: 0.4, ease: EASE }}>
        <span className={styles.eyebrow}>{t('home.eyebrow')}</span>
        <h1 className={styles.title}>{t('home.title')}</h1>
      </motion.section>
      <motion.section className={styles.details} {...ENTER} transition={{ duration: 0.4, delay: 0.04, ease: EASE }}>
        <p className={styles.subtitle}>{t('home.subtitle')}</p>
        <ul className={styles.features}>
          {FEATURES.map(({ key, Icon }) => (
            <li key={key} className={styles.feature}>
              <span className={styles.featureIcon} aria-hidden="true"><Icon size={18} /></span>
              {t(key)}
            </li>
          ))}
        </ul>
      </motion.section>
    </>
  );
}
