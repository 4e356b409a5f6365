import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { setBotConsent } from '../../api/endpoints/realmFeatures';
import { errorText } from '../../api/httpClient';
import { Button, Dialog } from '../../ui';
import { BotAvatar } from './BotAvatar';
import styles from './Bots.module.css';
import { consentRequestBody, requestedConsentScopes, type ConsentDecision } from './consentModel';

export interface BotConsentDialogProps {
  botId: string | number;
  botName: string;
  avatar?: string | null;
  /** The realm the bot lives on; its avatar path is relative to it. */
  serverUrl?: string | null;
  scopes: readonly string[];
  onClose: () => void;
  /** Called once after "Allow" was saved, so whatever asked for consent runs again. */
  onAllowed?: () => void;
}

/** Asks the user whether a bot may interact with them, scope by scope. */
export function BotConsentDialog({ botId, botName, avatar = null, serverUrl = null, scopes, onClose, onAllowed }: BotConsentDialogProps) {
  const { t } = useTranslation();
  const [shown] = useState(() => requestedConsentScopes(scopes));
  const [checked, setChecked] = useState(() => Object.fromEntries(shown.map((scope) => [scope, true])));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const decide = async (decision: ConsentDecision) => {
    setSaving(true);
    setError(null);
    try {
      await setBotConsent(botId, consentRequestBody(decision, shown, checked));
    } catch (thrown) {
      setError(errorText(thrown, t('bots.consent.failed')));
      setSaving(false);
      return;
    }
    onClose();
    if (decision === 'allowed') onAllowed?.();
  };

  return (
    <Dialog
      open
      title={botName}
      onClose={onClose}
      actions={
        <>
          <Button disabled={saving} onClick={() => void decide('denied')}>
            {t('bots.consent.deny')}
          </Button>
          <Button variant="primary" disabled={saving} onClick={() => void decide('allowed')}>
            {t('bots.consent.allow')}
          </Button>
        </>
      }
    >
      <div className={styles.consentBody}>
        <div className={styles.consentHead}>
          <BotAvatar serverUrl={serverUrl} avatar={avatar} name={botName} />
          <p className={styles.text}>{t('bots.consent.wants', { name: botName })}</p>
        </div>
        <fieldset className={styles.scopes}>
          <legend className="visually-hidden">{t('bots.consent.scopesLabel')}</legend>
          {shown.map((scope) => (
            <label key={scope} className={styles.scope}>
              <input type="checkbox" checked={checked[scope] === true} onChange={() => setChecked({ ...checked, [scope]: !checked[scope] })} />
              <span className={styles.scopeLabel}>{t(`bots.scopes.${scope}.label`)}</span>
              <span className={styles.scopeDescription}>{t(`bots.scopes.${scope}.description`)}</span>
            </label>
          ))}
        </fieldset>
        <p className={styles.hint}>{t('bots.consent.note')}</p>
        {error && (
          <p role="alert" className={styles.error}>
            {error}
          </p>
        )}
      </div>
    </Dialog>
  );
}
