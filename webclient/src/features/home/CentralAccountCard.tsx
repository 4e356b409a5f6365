import { LogIn, Sparkles, UserPlus } from 'lucide-react';
import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { beginCentralEntry, type CentralEntryMode } from '../../session/sessionEntry';
import { Button, showToast } from '../../ui';
import styles from './EntryChoices.module.css';

export function CentralAccountCard() {
  const { t } = useTranslation();
  const titleId = useId();
  const start = (mode: CentralEntryMode) => {
    if (!beginCentralEntry(mode)) showToast(t('home.entryUnavailable'));
  };
  return (
    <section className={styles.card} aria-labelledby={titleId}>
      <div className={styles.cardHeader}>
        <span className={styles.cardIcon} aria-hidden="true"><Sparkles size={20} /></span>
        <div>
          <h2 id={titleId} className={styles.cardTitle}>{t('home.central.title')}</h2>
          <p className={styles.cardBody}>{t('home.central.body')}</p>
        </div>
      </div>
      <div className={styles.row}>
        <Button variant="primary" icon={<LogIn size={18} aria-hidden="true" />} onClick={() => start('sign-in')}>
          {t('home.central.signIn')}
        </Button>
        <Button icon={<UserPlus size={18} aria-hidden="true" />} onClick={() => start('register')}>
          {t('home.central.register')}
        </Button>
      </div>
    </section>
  );
}
