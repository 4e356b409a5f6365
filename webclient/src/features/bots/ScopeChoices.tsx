import { useTranslation } from 'react-i18next';
import { settingsStyles } from '../../ui';
import styles from './Bots.module.css';
import { CONSENT_SCOPES, type ConsentScope } from './consentModel';

/** The scopes a bot asks users for; "interactions" is always asked and cannot be unticked. */
export function ScopeChoices({ legend, value, onChange }: { legend: string; value: readonly ConsentScope[]; onChange: (next: ConsentScope[]) => void }) {
  const { t } = useTranslation();
  return (
    <fieldset className={styles.scopes}>
      <legend className={settingsStyles.legend}>{legend}</legend>
      {CONSENT_SCOPES.map((scope) => {
        const fixed = scope === 'interactions';
        return (
          <label key={scope} className={settingsStyles.check}>
            <input
              type="checkbox"
              checked={fixed || value.includes(scope)}
              disabled={fixed}
              onChange={(event) => onChange(CONSENT_SCOPES.filter((entry) => (entry === scope ? event.target.checked : entry === 'interactions' || value.includes(entry))))}
            />
            <span>
              {t(`bots.scopes.${scope}.label`)}
              {fixed && <span className={settingsStyles.hint}> ({t('bots.admin.alwaysRequested')})</span>}
            </span>
          </label>
        );
      })}
    </fieldset>
  );
}
