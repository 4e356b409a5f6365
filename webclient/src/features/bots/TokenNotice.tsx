import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, settingsStyles } from '../../ui';

/** A new bot token, shown this once. */
export function TokenNotice({ name, token, onDone }: { name: string; token: string; onDone: () => void }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  return (
    <section className={settingsStyles.secret} aria-label={`${t('bots.admin.tokenTitle')}: ${name}`}>
      <p className={settingsStyles.warning}>{t('bots.admin.tokenOnce')}</p>
      <code className={settingsStyles.secretCode}>{token}</code>
      <div className={settingsStyles.row}>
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
