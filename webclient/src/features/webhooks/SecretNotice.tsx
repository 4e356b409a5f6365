import { useTranslation } from 'react-i18next';
import { Button, classNames, settingsStyles } from '../../ui';
import styles from './Webhooks.module.css';

/** The inbound address and the whole secret, right after creation or regeneration, this once. */
export function SecretNotice({ name, inboundUrl, secret, onDone }: { name: string; inboundUrl: string | null; secret: string | null; onDone: () => void }) {
  const { t } = useTranslation();
  const copy = (value: string) => void navigator.clipboard?.writeText(value).catch(() => undefined);
  const line = (label: string, value: string | null) =>
    value && (
      <div className={settingsStyles.row}>
        <span className={settingsStyles.label}>{label}</span>
        <code className={classNames(settingsStyles.secretCode, styles.lineCode)} aria-label={label}>
          {value}
        </code>
        <Button size="small" onClick={() => copy(value)}>
          {t('webhooks.copy', { what: label })}
        </Button>
      </div>
    );
  return (
    <section className={settingsStyles.secret} aria-label={name}>
      <p className={settingsStyles.warning}>{t('webhooks.secretOnce')}</p>
      {line(t('webhooks.inboundUrl'), inboundUrl)}
      {line(t('webhooks.secret'), secret)}
      <div className={settingsStyles.row}>
        <Button size="small" variant="primary" onClick={onDone}>
          {t('webhooks.done')}
        </Button>
      </div>
    </section>
  );
}
