import { useEffect, useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getAuditLogRetention, setAuditLogRetention } from '../../../api/endpoints/administration';
import { errorText } from '../../../api/httpClient';
import { classNames, settingsStyles } from '../../../ui';
import styles from './AuditLog.module.css';

const CHOICES = ['30', '90', '365', 'forever'] as const;

const asChoice = (days: unknown): string => (typeof days === 'number' && CHOICES.includes(String(days) as never) ? String(days) : 'forever');

/** "Keep entries for": the owner's choice, saved as soon as it changes. */
export function RetentionField() {
  const { t } = useTranslation();
  const id = useId();
  const [value, setValue] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    getAuditLogRetention()
      .then((data) => live && setValue(asChoice((data as { retention_days?: unknown }).retention_days)))
      .catch(() => live && setValue('forever'));
    return () => {
      live = false;
    };
  }, []);

  const change = async (next: string) => {
    const previous = value;
    setValue(next);
    setError(null);
    try {
      await setAuditLogRetention({ retention_days: next === 'forever' ? null : Number(next) });
    } catch (thrown) {
      // The realm kept its old choice, so the field shows that one again.
      setValue(previous);
      setError(errorText(thrown, t('realmAdmin.auditLog.retentionFailed')));
    }
  };

  return (
    <div className={styles.retention}>
      <label htmlFor={id} className={settingsStyles.label}>{t('realmAdmin.auditLog.retention')}</label>
      <select id={id} className={classNames(settingsStyles.control, styles.control)} value={value ?? ''} disabled={value === null} onChange={(event) => void change(event.target.value)}>
        {value === null && <option value="">{t('realmAdmin.auditLog.loading')}</option>}
        {CHOICES.map((choice) => (
          <option key={choice} value={choice}>
            {choice === 'forever' ? t('realmAdmin.auditLog.forever') : t('realmAdmin.auditLog.retentionDays', { count: Number(choice) })}
          </option>
        ))}
      </select>
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
    </div>
  );
}
