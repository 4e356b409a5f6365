import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, TextField, settingsStyles } from '../../ui';
import { actionFlagName, webhookRequestBody, type WebhookForm, type WebhookOwnerKind } from './webhookModel';

interface WebhookFormViewProps {
  title: string;
  kind: WebhookOwnerKind;
  initial: WebhookForm;
  saving: boolean;
  error: string | null;
  onCancel: () => void;
  onSave: (body: Record<string, unknown>) => void;
}

/** Create or edit one webhook; the fields follow its mode. */
export function WebhookFormView({ title, kind, initial, saving, error, onCancel, onSave }: WebhookFormViewProps) {
  const { t } = useTranslation();
  const [form, setForm] = useState(initial);
  const [nameError, setNameError] = useState<string | null>(null);
  const secured = form.authMode === 'secured';
  const check = (key: 'inboundEnabled' | 'outboundEnabled' | 'ipLockEnabled' | 'allowAction', label: string) => (
    <label className={settingsStyles.check}>
      <input type="checkbox" checked={form[key]} onChange={(event) => setForm({ ...form, [key]: event.target.checked })} />
      {label}
    </label>
  );
  return (
    <form
      className={settingsStyles.card}
      aria-label={title}
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        const result = webhookRequestBody(form, kind);
        if (!result.ok) {
          setNameError(t(`webhooks.errors.${result.error}`));
          return;
        }
        setNameError(null);
        onSave(result.body);
      }}
    >
      <h3 className={settingsStyles.subheading}>{title}</h3>
      <TextField label={t('webhooks.name')} value={form.name} maxLength={80} error={nameError} onChange={(event) => setForm({ ...form, name: event.target.value })} />
      {check('inboundEnabled', t('webhooks.inbound'))}
      {secured ? check('outboundEnabled', t('webhooks.outbound')) : check('ipLockEnabled', t('webhooks.ipLock'))}
      {secured && form.outboundEnabled && (
        <TextField label={t('webhooks.callbackUrl')} type="url" placeholder="https://" value={form.callbackUrl} maxLength={500} onChange={(event) => setForm({ ...form, callbackUrl: event.target.value })} />
      )}
      {check('allowAction', t(`webhooks.${actionFlagName(kind)}`))}
      {error && <p role="alert" className={settingsStyles.error}>{error}</p>}
      <div className={settingsStyles.row}>
        <Button onClick={onCancel}>{t('webhooks.cancel')}</Button>
        <Button type="submit" variant="primary" disabled={saving}>
          {t('webhooks.save')}
        </Button>
      </div>
    </form>
  );
}
