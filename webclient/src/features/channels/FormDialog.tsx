import { useId, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';
import type { ActionResult } from './actionResult';
import styles from './ChannelDialogs.module.css';

interface FormDialogProps {
  title: string;
  submitLabel: string;
  /** Shown when the realm's answer carries no text of its own. */
  failedText: string;
  /** A text key for input that must not be sent, or null. */
  problem?: () => string | null;
  onSubmit: () => Promise<ActionResult<unknown>>;
  onClose: () => void;
  destructive?: boolean;
  children: ReactNode;
}

/** The dialogs' shared frame: a form that stays open with the reason when the realm refuses. */
export function FormDialog({ title, submitLabel, failedText, problem, onSubmit, onClose, destructive = false, children }: FormDialogProps) {
  const { t } = useTranslation();
  const formId = useId();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: React.FormEvent) => {
    event.preventDefault();
    if (busy) return;
    const problemKey = problem?.() ?? null;
    if (problemKey) {
      setError(t(problemKey));
      return;
    }
    setBusy(true);
    setError(null);
    const result = await onSubmit();
    setBusy(false);
    if (result.ok) onClose();
    else setError(result.error ?? failedText);
  };

  return (
    <Dialog
      open
      title={title}
      onClose={onClose}
      role={destructive ? 'alertdialog' : 'dialog'}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('channels.form.cancel')}</Button>
          <Button type="submit" form={formId} variant={destructive ? 'danger' : 'primary'} disabled={busy}>
            {busy ? t('channels.form.working') : submitLabel}
          </Button>
        </>
      }
    >
      <form id={formId} className={styles.form} onSubmit={(event) => void submit(event)} noValidate>
        {children}
        {error && <p className={styles.error} role="alert">{error}</p>}
      </form>
    </Dialog>
  );
}
