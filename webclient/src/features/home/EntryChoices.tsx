import { motion } from 'framer-motion';
import { useTranslation } from 'react-i18next';
import { CentralAccountCard } from './CentralAccountCard';
import styles from './EntryChoices.module.css';
import { RealmConnectCard } from './RealmConnectCard';

export function EntryChoices() {
  const { t } = useTranslation();
  return (
    <motion.div
      className={styles.choices}
      initial={{ opacity: 0, y: 16 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ duration: 0.4, delay: 0.08, ease: [0.2, 0.8, 0.2, 1] }}
    >
      <CentralAccountCard />
      <div className={styles.divider}>{t('home.or')}</div>
      <RealmConnectCard />
    </motion.div>
  );
}
