import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../ui';
import styles from './BotsAdmin.module.css';

/** A new bot token, shown this once. */
export function TokenNotice({ name, token, onDone }: { name: string; token: string; onDone: () => void }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  return (
    <section className={styles.secret} aria-label={`${t('bots.admin.tokenTitle')}: ${name}`}>
      <p className={styles.warning}>{t('bots.admin.tokenOnce')}</p>
      <code className={styles.code}>{token}</code>
      <div className={styles.row}>
        <Button
          size="small"
          onClick={() =>
            void navigator.clipboard
              ?.writeText(token)
              .then(() => setCopied(true))
              .catch(() => setCopied(false))
          }
        >
          {copied ? t('bots.admin.copied') : t('bots.admin.copy')}
        </Button>
        <Button size="small" variant="primary" onClick={onDone}>
          {t('bots.admin.done')}
        </Button>
      </div>
    </section>
  );
}
