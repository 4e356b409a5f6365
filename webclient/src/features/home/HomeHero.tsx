import { motion } from 'framer-motion';
import { AudioLines, LockKeyhole, ServerCog } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import styles from './HomeHero.module.css';

const FEATURES = [
  { key: 'home.features.selfHosted', Icon: ServerCog },
  { key: 'home.features.voice', Icon: AudioLines },
  { key: 'home.features.private', Icon: LockKeyhole },
] as const;

export function HomeHero() {
  const { t } = useTranslation();
  return (
    <motion.section
      className={styles.hero}
      initial={{ opacity: 0, y: 16 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ duration: 0.4, ease: [0.2, 0.8, 0.2, 1] }}
    >
      <span className={styles.eyebrow}>{t('home.eyebrow')}</span>
      <h1 className={styles.title}>{t('home.title')}</h1>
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
  );
}
