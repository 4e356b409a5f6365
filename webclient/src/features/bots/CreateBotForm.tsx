import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createBot } from '../../api/endpoints/realmFeatures';
import { errorText } from '../../api/httpClient';
import { Button, TextField, settingsStyles } from '../../ui';
import { createBotBody, isValidBotUsername, tokenOf } from './botAdminModel';
import type { ConsentScope } from './consentModel';
import { ScopeChoices } from './ScopeChoices';

export function CreateBotForm({ onCancel, onCreated }: { onCancel: () => void; onCreated: (name: string, token: string | null) => void }) {
  const { t } = useTranslation();
  const [username, setUsername] = useState('');
  const [scopes, setScopes] = useState<ConsentScope[]>(['interactions']);
  const [touched, setTouched] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const valid = isValidBotUsername(username.trim());

  const submit = async () => {
    setTouched(true);
    if (!valid || saving) return;
    setSaving(true);
    setError(null);
    try {
      const body = createBotBody(username, scopes);
      onCreated(body.username, tokenOf(await createBot(body)));
    } catch (thrown) {
      setError(errorText(thrown, t('bots.admin.errors.create')));
      setSaving(false);
    }
  };

  return (
    <form
      className={settingsStyles.card}
      aria-label={t('bots.admin.creating')}
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <TextField
        label={t('bots.admin.username')}
        hint={t('bots.admin.usernameHint')}
        error={touched && !valid ? t('bots.admin.usernameInvalid') : null}
        value={username}
        maxLength={32}
        autoComplete="off"
        onChange={(event) => setUsername(event.target.value)}
        onBlur={() => setTouched(username !== '')}
      />
      <ScopeChoices legend={t('bots.admin.requestedScopes')} value={scopes} onChange={setScopes} />
      {error && <p role="alert" className={settingsStyles.error}>{error}</p>}
      <div className={settingsStyles.row}>
        <Button onClick={onCancel}>{t('bots.admin.cancel')}</Button>
        <Button type="submit" variant="primary" disabled={saving}>
          {t('bots.admin.create')}
        </Button>
      </div>
    </form>
  );
}
