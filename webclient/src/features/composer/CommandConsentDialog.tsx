import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { setBotConsent } from '../../api/endpoints/realmFeatures';
import { errorText } from '../../api/httpClient';
import { Button, Dialog } from '../../ui';
import styles from './Composer.module.css';

interface CommandConsentDialogProps {
  botId: string | number;
  botName: string;
  scopes: string[];
  onClose: () => void;
  /** Called after "Allow" was saved, so the command runs again. */
  onAllowed: () => void;
}

/** Asks the user whether a bot may interact with them before its command runs. */
export function CommandConsentDialog({ botId, botName, scopes, onClose, onAllowed }: CommandConsentDialogProps) {
  const { t } = useTranslation();
  const [checked, setChecked] = useState<Record<string, boolean>>(() => Object.fromEntries(scopes.map((scope) => [scope, true])));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const decide = async (decision: 'allowed' | 'denied') => {
    setSaving(true);
    setError(null);
    try {
      await setBotConsent(botId, { decision, scopes: Object.fromEntries(scopes.map((scope) => [scope, decision === 'allowed' && checked[scope] === true])) });
      onClose();
      if (decision === 'allowed') onAllowed();
    } catch (thrown) {
      setError(errorText(thrown, t('composer.consent.failed')));
      setSaving(false);
    }
  };
  return (
    <Dialog
      open
      title={botName}
      onClose={onClose}
      actions={
        <>
          <Button disabled={saving} onClick={() => void decide('denied')}>
            {t('composer.consent.deny')}
          </Button>
          <Button variant="primary" disabled={saving} onClick={() => void decide('allowed')}>
            {t('composer.consent.allow')}
          </Button>
        </>
      }
    >
      <p className={styles.dialogText}>{t('composer.consent.wants', { name: botName })}</p>
      <fieldset className={styles.choices}>
        {scopes.map((scope) => (
          <label key={scope} className={styles.choice}>
            <input type="checkbox" checked={checked[scope] === true} onChange={() => setChecked({ ...checked, [scope]: !checked[scope] })} />
            {t(`composer.consent.scopes.${scope}`, { defaultValue: scope })}
          </label>
        ))}
      </fieldset>
      <p className={styles.hint}>{t('composer.consent.note')}</p>
      {error && (
        <p role="alert" className={styles.fieldError}>
          {error}
        </p>
      )}
    </Dialog>
  );
}
