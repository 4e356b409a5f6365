import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../api/httpClient';
import { generateImportToken } from '../../api/endpoints/administration';
import { useAuthStore } from '../../stores/authStore';
import { Button, Dialog, TextField, settingsStyles } from '../../ui';
import { secondFactor, typedToken, typedTotp, TOKEN_LENGTH, TOTP_LENGTH } from './check/secondFactor';
import styles from './TemplateImport.module.css';

interface ImportConfirmDialogProps {
  onCancel: () => void;
  onConfirm: (factor: { verificationToken: string } | { totp: string }) => void;
}

const LOSSES = ['channels', 'categories', 'roles', 'rename', 'rebuild'] as const;

/** The last word before a realm is rebuilt, with the second factor its owner's account asks for. */
export function ImportConfirmDialog({ onCancel, onConfirm }: ImportConfirmDialogProps) {
  const { t } = useTranslation();
  const central = useAuthStore((state) => state.user?.accountType === 'central');
  const [value, setValue] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);

  const onGenerate = async () => {
    setGenerating(true);
    setError(null);
    setNotice(null);
    try {
      await generateImportToken();
      setNotice(t('templates.confirm.generated'));
    } catch (thrown) {
      setError(errorText(thrown, t('templates.confirm.generateFailed')));
    } finally {
      setGenerating(false);
    }
  };

  const onProceed = () => {
    const checked = secondFactor(central ? 'central' : 'local', value);
    if (!checked.ok) {
      setError(t(checked.error));
      return;
    }
    onConfirm(checked.body);
  };

  return (
    <Dialog
      open
      role="alertdialog"
      title={t('templates.confirm.title')}
      onClose={onCancel}
      actions={
        <>
          <Button variant="ghost" onClick={onCancel}>{t('templates.confirm.cancel')}</Button>
          <Button variant="danger" onClick={onProceed}>{t('templates.confirm.proceed')}</Button>
        </>
      }
    >
      <div className={styles.confirm}>
        <p><strong>{t('templates.confirm.sure')}</strong></p>
        <p>
          {t('templates.confirm.destructiveBefore')}
          <strong className={styles.danger}>{t('templates.confirm.destructive')}</strong>
          {t('templates.confirm.destructiveAfter')}
        </p>
        <ul className={styles.warnings}>
          {LOSSES.map((loss) => (
            <li key={loss}>{t(`templates.confirm.${loss}`)}</li>
          ))}
        </ul>
        <p className={styles.danger}>{t('templates.confirm.noUndo')}</p>
        <h4 className={settingsStyles.subheading}>{t('templates.confirm.verification')}</h4>
        {central ? (
          <>
            <p className={settingsStyles.note}>{t('templates.confirm.centralLead')}</p>
            <TextField
              label={t('templates.confirm.totpLabel')}
              placeholder="000000"
              inputMode="numeric"
              autoComplete="one-time-code"
              maxLength={TOTP_LENGTH}
              value={value}
              onChange={(event) => setValue(typedTotp(event.target.value))}
            />
          </>
        ) : (
          <>
            <p className={settingsStyles.note}>{t('templates.confirm.localLead')}</p>
            <div className={styles.row}>
              <Button disabled={generating} onClick={() => void onGenerate()}>
                {generating ? t('templates.confirm.generating') : t('templates.confirm.generate')}
              </Button>
            </div>
            {notice && <p className={settingsStyles.success} role="status">{notice}</p>}
            <TextField
              label={t('templates.confirm.tokenLabel')}
              placeholder="XXXXXXXX"
              autoComplete="off"
              maxLength={TOKEN_LENGTH}
              hint={t('templates.confirm.tokenHint')}
              value={value}
              onChange={(event) => setValue(typedToken(event.target.value))}
            />
          </>
        )}
        {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      </div>
    </Dialog>
  );
}
